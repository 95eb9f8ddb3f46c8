// SPDX-License-Identifier: GPL-3.0-or-later
#include "RowName.h"
#include "SimSensor.h"

#include <gtest/gtest.h>

namespace {

QByteArray strip(const QByteArray &reply)
{
    // This check is non-fatal, so a reply with another ending is reported and still loses its last
    // byte; the caller's comparison then runs on the shortened text.
    EXPECT_TRUE(reply.endsWith('\r')) << reply.constData();
    return reply.chopped(1);
}

TEST(SimSensorReplies, DefaultIsTheBenchTwentyFiveMillimetreSensor)
{
    SimSensor sensor;
    EXPECT_EQ(sensor.handleLine("V", 0), QByteArray("2410,0204,02AAB,123456\r"));
}

TEST(SimSensorReplies, ConfigurationLineHasFixedLayout)
{
    SimSensor sensor;
    const QByteArray reply = sensor.handleLine("C", 0);
    // The size is 11 fields of 4 digits, 10 commas and the carriage return: 44 + 10 + 1 = 55. It
    // is an ASSERT because the at() calls below index up to 54.
    ASSERT_EQ(reply.size(), 55);
    EXPECT_EQ(reply.at(54), '\r');
    for (int pos = 1; pos <= 54; ++pos) {
        const char c = reply.at(pos - 1);
        // Commas at 5, 10, 15, ..., 50; hexadecimal digits everywhere else.
        if (pos % 5 == 0)
            EXPECT_EQ(c, ',') << "position " << pos;
        else
            EXPECT_TRUE(QByteArray("0123456789ABCDEF").contains(c)) << "position " << pos;
    }
    // Characters 6-9 are the "Cal#" argument, 11+5i the parameters' arguments.
    EXPECT_EQ(reply.mid(0, 2), QByteArray("80"));
    // Field k starts at 0-based offset 5k, so offset 5 is the second field and offset 10, the one
    // CalR writes, is the third.
    EXPECT_EQ(reply.mid(5, 4), QByteArray("0001"));
    EXPECT_EQ(reply.mid(10, 4), QByteArray("03E8"));
    EXPECT_EQ(reply.mid(45, 4), QByteArray("0258"));
    EXPECT_EQ(reply.mid(50, 4), QByteArray("0190"));
}

TEST(SimSensorReplies, EveryTypeIdentifiesItselfInBothForms)
{
    for (const SimSensorType &type : SimSensorType::all()) {
        SCOPED_TRACE(type.typeCode.constData());
        SimSensor sensor(type.typeCode);
        const QByteArray longLine = strip(sensor.handleLine("V", 0));
        // The fixed part takes 16 characters: 4 + comma, 4 + comma, 2 + 3 + comma. 17 therefore
        // means at least one character of identification, which starts at offset 16 and runs to
        // the end.
        ASSERT_GE(longLine.size(), 17);
        EXPECT_EQ(longLine.mid(0, 4), type.identity.firmware);
        EXPECT_EQ(longLine.mid(5, 4), type.identity.version);
        EXPECT_EQ(longLine.mid(10, 2), type.identity.coils);
        EXPECT_EQ(longLine.mid(12, 3), type.typeCode);
        EXPECT_EQ(longLine.mid(16), type.identity.sensorId);
        EXPECT_EQ(sensor.handleLine("C", 0).size(), 55);

        // The switch affects later V replies of the same sensor object. The identification then
        // starts at offset 5, after a version such as "2.04" and a space.
        sensor.setShortIdentity(true);
        const QByteArray shortLine = strip(sensor.handleLine("V", 0));
        EXPECT_EQ(shortLine.at(1), '.');
        EXPECT_EQ(shortLine.at(4), ' ');
        EXPECT_EQ(shortLine.mid(5), type.identity.sensorId);
    }
}

TEST(SimSensorReplies, ShortIdentityCarriesVersionWithFullStop)
{
    SimSensor sensor;
    sensor.setShortIdentity(true);
    // Version 0204 loses its leading zero and gains a full stop, giving 2.04; firmware, coils and
    // type code are left out of this form.
    EXPECT_EQ(sensor.handleLine("V", 0), QByteArray("2.04 123456\r"));
}

TEST(SimSensorReplies, UnknownOrMalformedCommandsGetTheErrorReply)
{
    const QByteArray what("\rWhat?\r");
    ASSERT_EQ(SimSensor::errorReply(), what);
    // Command names are case-sensitive and arguments need exactly four hexadecimal digits: CalR03E
    // has three, CalR03E80 five, Cal#12G4 a G. Piggy/ needs some text after the slash, and
    // Qwong#1911 differs from the accepted Qwong#1910 only in its last digit.
    const char *const rejected[] = {
        "X", "v", "Cal", "CalR03E", "CalR03E80", "CalZ0001", "CalRxyz1", "Cal#12G4",
        "Piggy", "Piggy/", "Piggy#20", "Piggy#2X04", "Qwong#1911", "VV", "calR1234",
    };
    for (const char *command : rejected) {
        // A new sensor for each command keeps the outcome of one row from influencing the next.
        SimSensor sensor;
        EXPECT_EQ(sensor.handleLine(command, 0), what) << command;
    }
    SimSensor sensor;
    EXPECT_EQ(sensor.handleLine(QByteArray(200, 'A'), 0), what);
}

struct WriteCase {
    const char *command;
    int offset; // 0-based start of the four characters in the configuration line
    const char *shown;
};

class SimSensorWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SimSensorWrites, NextConfigurationLineShowsTheValue)
{
    const WriteCase &c = GetParam();
    SimSensor sensor;
    EXPECT_TRUE(sensor.handleLine(c.command, 0).isEmpty()) << "writes are not answered";
    const QByteArray line = sensor.handleLine("C", 0);
    EXPECT_EQ(line.mid(c.offset, 4), QByteArray(c.shown));
    EXPECT_EQ(line.size(), 55);
}

// Offsets rise in steps of 5, one field per letter, and Piggy# writes the first field at offset 0.
// The names go through rowName because GoogleTest accepts only letters, digits and underscores in
// them, and these commands contain '#'.
INSTANTIATE_TEST_SUITE_P(AllLetters, SimSensorWrites, ::testing::Values(
    WriteCase{"Cal#2502", 5, "2502"}, WriteCase{"CalR1234", 10, "1234"},
    WriteCase{"CalSFFFF", 15, "FFFF"}, WriteCase{"CalO0010", 20, "0010"},
    WriteCase{"CalT03FF", 25, "03FF"}, WriteCase{"CalB0001", 30, "0001"},
    WriteCase{"CalA00A0", 35, "00A0"}, WriteCase{"CalD0200", 40, "0200"},
    WriteCase{"CalH1000", 45, "1000"}, WriteCase{"CalL0C00", 50, "0C00"},
    WriteCase{"Piggy#1B04", 0, "1B04"}),
    [](const auto &info) { return rowName(info.param.command); });

TEST(SimSensorWritesMisc, LowerCaseHexDigitsAreStoredUpperCase)
{
    SimSensor sensor;
    sensor.handleLine("CalRabcd", 0);
    EXPECT_EQ(sensor.handleLine("C", 0).mid(10, 4), QByteArray("ABCD"));
}

TEST(SimSensorWritesMisc, PiggySlashSetsTheIdentificationText)
{
    SimSensor sensor;
    EXPECT_TRUE(sensor.handleLine("Piggy/AB12", 0).isEmpty());
    EXPECT_EQ(sensor.handleLine("V", 0), QByteArray("2410,0204,02AAB,AB12\r"));
    // Control characters would corrupt the identity line: refused.
    EXPECT_EQ(sensor.handleLine(QByteArray("Piggy/A\x01" "B"), 0), SimSensor::errorReply());
    // A refused text leaves the earlier one in place.
    EXPECT_EQ(sensor.identity().sensorId, QByteArray("AB12"));
}

TEST(SimSensorCalibration, QwongProgramsDefaultAndSwitchesBareReturnsToCalibrationPackets)
{
    SimSensor sensor; // factor 0x80, jig error +5 at factor 32
    // An empty line asks for a reading. Outside calibration mode the reply has two comma-separated
    // fields; inside it, a sign and four digits without a comma.
    EXPECT_EQ(strip(sensor.handleLine("", 0)).count(','), 1) << "a data line before";
    EXPECT_TRUE(sensor.handleLine("Qwong#1910", 0).isEmpty());
    EXPECT_TRUE(sensor.inCalibrationMode());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(sensor.handleLine("", i), QByteArray("+0005\r"));
    // This write both stores the first configuration field and ends calibration mode.
    EXPECT_TRUE(sensor.handleLine("Piggy#1B04", 0).isEmpty());
    EXPECT_FALSE(sensor.inCalibrationMode());
    EXPECT_EQ(sensor.handleLine("C", 0).left(5), QByteArray("1B04,"));
    // The programmed factor cancels the error: a second run reads zero.
    sensor.handleLine("Qwong#1910", 0);
    // 27 is 0x1B, the first two digits written above, and equals 32 - 5. It is set after
    // Qwong#1910 has started the second run. A reading of zero carries a minus sign; the plus is
    // for values above zero.
    sensor.config().systemOffset = 27;
    EXPECT_EQ(sensor.handleLine("", 0), QByteArray("-0000\r"));
}

TEST(SimSensorCalibration, NegativeErrorHasMinusSign)
{
    SimSensor sensor;
    sensor.setCalibrationError(-7);
    sensor.handleLine("Qwong#1910", 0);
    EXPECT_EQ(sensor.handleLine("", 0), QByteArray("-0007\r"));
}

TEST(SimSensorFaults, SilentErrorAndDrop)
{
    SimSensor silent;
    silent.faults().silent = true;
    EXPECT_TRUE(silent.handleLine("V", 0).isEmpty());
    EXPECT_TRUE(silent.handleLine("CalR0001", 0).isEmpty());
    // The silent fault suppresses the reply and not the command, so the write has to show in the
    // configuration.
    EXPECT_EQ(silent.config().param(SimConfig::Range), 1) << "a silent sensor still obeys";

    SimSensor error;
    error.faults().errorReply = true;
    EXPECT_EQ(error.handleLine("V", 0), SimSensor::errorReply());
    EXPECT_EQ(error.handleLine("C", 0), SimSensor::errorReply());

    SimSensor dropping;
    dropping.faults().dropEveryNth = 3;
    QList<bool> answered;
    for (int i = 0; i < 7; ++i) {
        dropping.handleLine("CalR0002", 0); // writes do not count as replies
        answered << !dropping.handleLine("V", 0).isEmpty();
    }
    // With every third reply dropped, replies 3 and 6 are missing, which are indexes 2 and 5. The
    // extra parentheses keep the commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(answered, (QList<bool>{true, true, false, true, true, false, true}));
}

} // namespace
