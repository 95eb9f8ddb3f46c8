// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimSensorType.h"

namespace {

// Builds the table of sensor types once and looks rows up by code. buildCatalogue assembles the
// rows through linear, rotary and proximity, which take their factory settings from linearConfig
// or rotaryConfig, and then numbers the samples. The first call of all triggers this, and find
// searches the finished list. SimSensor copies a row when it takes on a type, so the table itself
// stays constant.
SimConfig linearConfig(quint8 systemOffset, quint16 range, int outputSpan)
{
    // Factory settings: output over the middle 92 % of its span, switch
    // closing above 600 and opening below 400, shift and Vee offset zero.
    SimConfig c;
    c.systemOffset = systemOffset;
    c.modeByte = 0x00;
    c.dataFilter = 0x01;
    c.setParam(SimConfig::Range, range);
    c.setParam(SimConfig::Shift, 0);
    c.setParam(SimConfig::OutputOffset, 0);
    // Integer division rounds down: a span of 1024 gives limits of 983 and 40, one of 16384 gives
    // 15728 and 655.
    c.setParam(SimConfig::TopOutputLimit, quint16(outputSpan * 96 / 100));
    c.setParam(SimConfig::BottomOutputLimit, quint16(outputSpan * 4 / 100));
    c.setParam(SimConfig::ActivatorResponse, 0x0040);
    c.setParam(SimConfig::DropoutLevel, 0);
    c.setParam(SimConfig::HighProximityLevel, 600);
    c.setParam(SimConfig::LowProximityLevel, 400);
    return c;
}

SimConfig rotaryConfig()
{
    // 360 degrees over the whole output, starting at angle 0; the switch
    // closes from 90 degrees and opens again from 270 degrees.
    SimConfig c;
    c.systemOffset = 0x20;
    c.dataFilter = 0x01;
    // outputCountAt divides by 4 × 16384 × 1024, so 4096 makes a full turn exactly the whole
    // output.
    c.setParam(SimConfig::Range, 4096);
    c.setParam(SimConfig::Shift, 0);
    c.setParam(SimConfig::OutputOffset, 0);
    c.setParam(SimConfig::TopOutputLimit, 1023);
    c.setParam(SimConfig::BottomOutputLimit, 0);
    c.setParam(SimConfig::ActivatorResponse, 0x0040);
    c.setParam(SimConfig::DropoutLevel, 0);
    c.setParam(SimConfig::HighProximityLevel, 4096);
    c.setParam(SimConfig::LowProximityLevel, 12288);
    return c;
}

SimSensorType linear(const char *code, const char *firmware, const char *coils, int span,
                     double divisor, int nominal, int outputSpan, int travel, quint16 range)
{
    SimSensorType t;
    t.typeCode = code;
    t.kind = SimSensorType::Kind::Linear;
    t.identity.firmware = firmware;
    t.identity.version = "0204";
    t.identity.coils = coils;
    t.identity.typeCode = code;
    t.positionSpan = span;
    t.rangeScaleDivisor = divisor;
    // The same number becomes the factory calibration factor, so a new sensor's coil readings need
    // no correction. It must fit in eight bits.
    t.nominalSystemOffset = nominal;
    t.outputCountSpan = outputSpan;
    t.travelLow = -travel;
    t.travelHigh = travel;
    t.reachLow = -span / 2;
    t.reachHigh = span / 2;
    t.factoryConfig = linearConfig(quint8(nominal), range, outputSpan);
    return t;
}

SimSensorType rotary(const char *code, bool reversed)
{
    SimSensorType t;
    t.typeCode = code;
    t.kind = SimSensorType::Kind::Rotary;
    t.identity.firmware = "2800";
    t.identity.version = "0112";
    t.identity.coils = "08";
    t.identity.typeCode = code;
    t.positionSpan = 16384;
    // There is no serial scale here: serialOutputAt returns the output count for rotary types
    // before it would divide by this.
    t.rangeScaleDivisor = 0.0;
    t.outputCountSpan = 1024;
    t.travelLow = 0;
    t.travelHigh = 16383;
    t.reachLow = t.travelLow;
    t.reachHigh = t.travelHigh;
    t.factoryConfig = rotaryConfig();
    if (reversed) {
        // Mirrored readings: the same switching angles seen from the other side.
        t.factoryConfig.setParam(SimConfig::HighProximityLevel, 12288);
        t.factoryConfig.setParam(SimConfig::LowProximityLevel, 4096);
    }
    return t;
}

SimSensorType proximity()
{
    // The linear row supplies identity, span and output limits; kind, travel, reach and switch
    // levels are then replaced. The coils stay "02", so isTwoCoil is true and healthyCoils has to
    // test for this kind first.
    SimSensorType t = linear("AAF", "2400", "02", 18000, 8.3984375, 32, 1024, 0, 1000);
    t.kind = SimSensorType::Kind::Proximity;
    // The reading is the near coil's amplitude: larger the closer the activator.
    t.travelLow = 100;
    t.travelHigh = 1500;
    t.reachLow = t.travelLow;
    t.reachHigh = t.travelHigh;
    t.factoryConfig.setParam(SimConfig::HighProximityLevel, 900);
    t.factoryConfig.setParam(SimConfig::LowProximityLevel, 700);
    return t;
}

QList<SimSensorType> buildCatalogue()
{
    QList<SimSensorType> types;
    types << linear("AAA", "2400", "02", 18000, 8.3984375, 32, 1024, 7000, 1000)
          << linear("AAB", "2410", "02", 18000, 0.5, 128, 16384, 7000, 1000)
          << linear("AAC", "2400", "04", 7200, 20.5078125, 32, 1024, 3000, 2000)
          << rotary("AAD", false) << rotary("AAE", true) << proximity()
          << rotary("AAG", false) << rotary("AAH", false)
          << linear("AAI", "2410", "02", 18000, 0.5, 128, 16384, 7000, 1000);
    // Serial numbers of the sample sensors; the 25 mm one is the bench sensor "123456".
    int serial = 200101;
    // Numbers follow the row order and AAB uses none up: AAA gets 200101 and AAC 200102. Inserting
    // a row renumbers those after it.
    for (SimSensorType &t : types)
        t.identity.sensorId = t.typeCode == "AAB" ? QByteArray("123456") : QByteArray::number(serial++);
    return types;
}

} // namespace

const QList<SimSensorType> &SimSensorType::all()
{
    static const QList<SimSensorType> catalogue = buildCatalogue();
    return catalogue;
}

// The pointer leads into the static list, so callers do not own it and it stays valid as long as
// that list. Codes must match exactly, including case.
const SimSensorType *SimSensorType::find(const QByteArray &typeCode)
{
    for (const SimSensorType &t : all()) {
        if (t.typeCode == typeCode)
            return &t;
    }
    return nullptr;
}
