// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds any bytes as a configuration reply: acceptance, the read-out into
// SensorConfig for each kind of sensor and the values the pages show.
#include "ConfigReadout.h"
#include "ConfigReply.h"
#include "FuzzCheck.h"
#include "ReplyText.h"
#include "SensorModel.h"

#include <QByteArrayView>
#include <QHashFunctions>

#include <iterator>
#include <limits>

namespace {

const SensorTypeFlags sensorKinds[] = {
    {false, false, false, 32}, // linear
    {false, false, true, 128}, // proximity
    {true, false, false, 32},  // rotary
    {true, true, false, 32},   // reversed rotary
};
const qint32 configOffsets[] = {0, 8192, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};

SensorConfig previousConfig()
{
    SensorConfig c;
    c.SystemOffset = 0x20;
    c.Mode.setByte(0xA5);
    c.DataFilter = 2;
    c.Range = 0x1000;
    c.Shift = -3;
    c.OutputOffset = 0x100;
    c.TopOutputLimit = 0x3FF;
    c.BottomOutputLimit = std::numeric_limits<qint32>::min();
    c.ActivatorResponse = -1;
    c.DropoutLevel = std::numeric_limits<qint32>::max();
    c.HighProximityLevel = 0x3000;
    c.LowProximityLevel = 0x1000;
    return c;
}

/// Reads the text for every kind of sensor, with an offset and a readout
/// chosen by a hash of the input, so that mutations visit every combination
/// without each input paying for all of them.
void readAndShow(const QString &configText, size_t choice)
{
    static const SensorModel models[] = {SensorModel::Verro2Coil, SensorModel::NVerro2Coil, SensorModel::Verro4Coil,
                                         SensorModel::Verro8Coil};
    const SensorConfig previous = previousConfig();
    const qint32 offset = configOffsets[choice % std::size(configOffsets)];
    const size_t shown = (choice / 4) % std::size(sensorKinds);
    for (size_t kind = 0; kind < std::size(sensorKinds); ++kind) {
        const SensorTypeFlags &type = sensorKinds[kind];
        const SensorConfig config = ConfigReply::read(configText, previous, type, offset);
        FUZZ_CHECK(config.DataFilter <= 3);
        if (kind != shown)
            continue;
        const SensorModel model = models[(choice / 16) % std::size(models)];
        const bool outputAsCount = (choice / 64) % 2;
        const ConfigReadout readout =
            makeConfigReadout(config, type, outputAsCount, makeSensor(model)->VoltsPerCount());
        FUZZ_CHECK(readout.dataFilter == config.DataFilter);
        FUZZ_CHECK(readout.outputOffset.has_value() == !type.IsRotary);
        FUZZ_CHECK(!readout.top.volts.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const size_t choice = qHash(QByteArrayView(data, qsizetype(size)));
    for (const QString &text : {latin1Text(data, size), utf8Text(data, size)}) {
        const auto accepted = ConfigReply::accept(text);
        FUZZ_CHECK(accepted.has_value() == (text.size() >= 5 && text[4] == u','));
        if (accepted)
            FUZZ_CHECK(*accepted == ReplyText::trimControls(*accepted));
        // The read-out also meets texts that were never accepted, as a
        // stored ConfigText edited elsewhere would be.
        readAndShow(accepted.value_or(text), choice);
    }
    return 0;
}
