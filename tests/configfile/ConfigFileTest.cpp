// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigFile.h"
#include "ConfigFileError.h"
#include "SensorState.h"

#include <QTemporaryDir>
#include <QDateTime>

#include <gtest/gtest.h>

namespace {

/// A 60 mm linear sensor as the simulator ships it, read at a fixed time.
ConfigFile sample()
{
    ConfigFile file;
    file.identity.Firmware = QStringLiteral("2400");
    file.identity.Version = QStringLiteral("0204");
    file.identity.Coils = QStringLiteral("02");
    file.identity.TypeCode = QStringLiteral("AAA");
    file.identity.SensorId = QStringLiteral("200101");
    file.identity.TypeName = QStringLiteral("60mm Verro sensor");
    file.model = SensorModel::Verro2Coil;
    file.readAt = QDateTime(QDate(2025, 3, 4), QTime(10, 15, 30), Qt::UTC);
    // Eleven groups of four hexadecimal digits and ten commas make 54 characters. The second group
    // holds the mode flags and then the data filter; the rest follow the order of [Parameters], so
    // 03E8 is Range 1000 and 03D7 is TopOutputLimit 983.
    file.configText = QStringLiteral("2004,0001,03E8,0000,0000,03D7,0029,0040,0000,0258,0190");
    return file;
}

// Serves both as the expected output of toText() and as the input that the parsing tests alter.
// The refusal rows search for pieces of it and expect line numbers counted from its first comment
// line, so an added or removed line shifts those numbers.
const QString SampleText = QStringLiteral(R"(# VerroLink sensor configuration.
# ConfigText under [Reply] is the sensor's configuration reply and is what
# is written back to a sensor. Every other value is decoded from it for
# reading; a file whose values do not match its ConfigText is refused.
VerroLinkConfiguration = 1

[Sensor]
TypeCode = AAA
TypeName = 60mm Verro sensor
Firmware = 2400
Version = 0204
Coils = 02
SensorId = 200101
Model = Verro2Coil
Read = 2025-03-04T10:15:30Z

[Reply]
ConfigText = 2004,0001,03E8,0000,0000,03D7,0029,0040,0000,0258,0190
ConfigOffset = 0

[Parameters]
SystemOffset = 32
ModeFlags = 00
OutputKind = analog
ReverseOutput = off
StickyPosition = off
VeeOutput = off
ReverseSwitch = off
SwitchDefault = open
StickySwitch = off
DataFilter = 1
Range = 1000
Shift = 0
OutputOffset = 0
TopOutputLimit = 983
TopOutputLimit.volts = 4.04
TopOutputLimit.percent = 96
BottomOutputLimit = 41
BottomOutputLimit.volts = 0.17
BottomOutputLimit.percent = 4
ActivatorResponse = 64
DropoutLevel = 0
DropoutLevel.volts = 0.00
DropoutLevel.percent = 0
HighProximityLevel = 600
LowProximityLevel = 400
)");

// Looks a decoded value up by name. The fallback text makes a missing name fail the comparison
// with a readable result.
QString valueOf(const ConfigFile &file, const QString &name)
{
    for (const DescribedValue &v : file.values()) {
        if (v.name == name)
            return v.summary();
    }
    return QStringLiteral("(none)");
}

// Comparing the whole text pins the order of sections and values, the spacing and the number of
// decimals.
TEST(ConfigFile, WritesItsText)
{
    EXPECT_EQ(sample().toText(), SampleText);
}

TEST(ConfigFile, ReadsBackWhatItWrote)
{
    const ConfigFile read = ConfigFile::parse(SampleText);
    const ConfigFile expected = sample();
    EXPECT_EQ(read.identity, expected.identity);
    EXPECT_EQ(read.model, expected.model);
    EXPECT_EQ(read.readAt, expected.readAt);
    EXPECT_EQ(read.configText, expected.configText);
    // sample() leaves configOffset at its default, which the text writes as 0.
    EXPECT_EQ(read.configOffset, expected.configOffset);
}

TEST(ConfigFile, ToleratesCommentsBlankLinesSpacingAndWindowsLineEnds)
{
    QString text = SampleText;
    // Must come before the line ends are changed, since the searched text ends in a bare newline
    // and would no longer match after that.
    text.replace(QStringLiteral("Range = 1000\n"), QStringLiteral("; edited by hand\n\n   Range=1000   \n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    EXPECT_EQ(ConfigFile::parse(text).configText, sample().configText);
}

TEST(ConfigFile, SavesAndLoadsAFile)
{
    // The directory and the saved file are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.vlcfg"));
    sample().save(path);
    EXPECT_EQ(ConfigFile::load(path).toText(), SampleText);
    try {
        // This name was never saved in the fresh directory, so load must throw; FAIL ends the test
        // if it returns instead.
        ConfigFile::load(dir.filePath(QStringLiteral("none.vlcfg")));
        FAIL() << "a missing file loaded";
    } catch (const ConfigFileError &e) {
        // Just the start of the message is compared, which leaves any further wording after the
        // path open.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("cannot read ") + dir.filePath(QStringLiteral("none.vlcfg"))))
            << e.message().toStdString();
    }
}

TEST(ConfigFile, FromSensorTakesTheReplyTheIdentityAndTheModel)
{
    SensorState state;
    state.Identity = sample().identity;
    state.ConfigText = sample().configText;
    // Differs from the Verro2Coil of sample(), so the expected model can come from the sensor
    // state alone. The offset of 7 likewise differs from the default.
    state.CurrentSensor = makeSensor(SensorModel::NVerro2Coil);
    state.ConfigOffset = 7;
    const ConfigFile file = ConfigFile::fromSensor(state, sample().readAt);
    EXPECT_EQ(file.model, SensorModel::NVerro2Coil);
    EXPECT_EQ(file.configOffset, 7);
    EXPECT_EQ(file.configText, state.ConfigText);

    // The data filter byte is now 05, outside 00 to 03. A reply that cannot be decoded must be
    // refused when the file is built, before anything is saved.
    state.ConfigText = QStringLiteral("2004,0005,03E8,0000,0000,03D7,0029,0040,0000,0258,0190");
    EXPECT_THROW(ConfigFile::fromSensor(state, sample().readAt), ConfigFileError);
}

TEST(ConfigFile, DecodesARotarySensorInDegreesAndMirroredSwitchPoints)
{
    ConfigFile file = sample();
    // Code and name have to change together, because parse refuses a type name that does not
    // belong to the type code, and this file is parsed again at the end.
    file.identity.TypeCode = QStringLiteral("AAE");
    file.identity.TypeName = QStringLiteral("Rotary sensor");
    file.model = SensorModel::Verro8Coil;
    // 1000 hexadecimal is 4096, a full turn when it is the range but a quarter of the 16384 counts
    // when it is a position. The last two groups hold 4096 and 12288; each switch point is shown
    // as 16384 less its stored count, giving 12288 (270 deg) and 4096 (90 deg).
    file.configText = QStringLiteral("2004,0001,1000,0000,0000,03FF,0000,0040,0000,1000,3000");
    EXPECT_EQ(valueOf(file, QStringLiteral("Range")), QStringLiteral("4096 (360 deg)"));
    EXPECT_EQ(valueOf(file, QStringLiteral("Shift")), QStringLiteral("0 (0 deg)"));
    EXPECT_EQ(valueOf(file, QStringLiteral("HighProximityLevel")), QStringLiteral("12288 (270 deg)"));
    EXPECT_EQ(valueOf(file, QStringLiteral("LowProximityLevel")), QStringLiteral("4096 (90 deg)"));
    // The volts scale depends on the sensor: 1023 reads 5.51 V here, while the linear sample shows
    // 983 as 4.04 V.
    EXPECT_EQ(valueOf(file, QStringLiteral("TopOutputLimit")), QStringLiteral("1023 (5.51 V, 100 %)"));
    // Its own text reads back.
    EXPECT_EQ(ConfigFile::parse(file.toText()).configText, file.configText);
}

TEST(ConfigFile, DecodesALinearSensorLessTheConfigOffset)
{
    ConfigFile file = sample();
    // The offset is subtracted from positions: Shift becomes 0 - 100 = -100 and HighProximityLevel
    // 600 - 100 = 500. Range is a length and keeps its 1000.
    file.configOffset = 100;
    EXPECT_EQ(valueOf(file, QStringLiteral("Shift")), QStringLiteral("-100"));
    EXPECT_EQ(valueOf(file, QStringLiteral("Range")), QStringLiteral("1000"));
    EXPECT_EQ(valueOf(file, QStringLiteral("HighProximityLevel")), QStringLiteral("500"));
    // The written values are already reduced by the offset, so parse must apply the same offset
    // when it checks them against ConfigText.
    EXPECT_EQ(ConfigFile::parse(file.toText()).configOffset, 100);
}

// One way to spoil SampleText, with the exact message that parse must give for it.
struct Refusal {
    const char *label;
    // Text to look for in SampleText; when empty, the whole text is replaced instead.
    const char *from;
    // A null pointer cuts the file off where the searched text begins. An empty string is
    // different: it is put in as the replacement.
    const char *to;
    const char *reason;
};

class ConfigFileRefusal : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(ConfigFileRefusal, NamesWhyTheFileIsRefused)
{
    const Refusal &row = GetParam();
    QString text = SampleText;
    const QString from = QString::fromUtf8(row.from);
    // Stops a row whose searched text is no longer in SampleText. Otherwise a replacement would
    // change nothing, and a cut would start from an index of -1.
    ASSERT_TRUE(from.isEmpty() || text.contains(from)) << row.from;
    // No replacement: the file ends where the text was.
    if (!row.to)
        text.truncate(text.indexOf(from));
    else if (from.isEmpty())
        text = QString::fromUtf8(row.to);
    else
        text.replace(from, QString::fromUtf8(row.to));
    try {
        ConfigFile::parse(text);
        FAIL() << "accepted";
    } catch (const ConfigFileError &e) {
        // The whole message is compared, so any change of wording, line number or quoted value has
        // to be made in the rows too.
        EXPECT_EQ(e.message(), QString::fromUtf8(row.reason));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConfigFileRefusal,
    ::testing::Values(
        Refusal{"Empty", "", "", "not a VerroLink configuration file (the first value is not VerroLinkConfiguration)"},
        Refusal{"SomeOtherFile", "", "[General]\nCalFac=1.0\n",
                "not a VerroLink configuration file (the first value is not VerroLinkConfiguration)"},
        Refusal{"NewerFormat", "VerroLinkConfiguration = 1", "VerroLinkConfiguration = 2",
                "format 2 is newer than this program reads (1)"},
        Refusal{"NoFormatNumber", "VerroLinkConfiguration = 1", "VerroLinkConfiguration = one",
                "VerroLinkConfiguration \"one\" is not a format version"},
        Refusal{"TruncatedBeforeTheParameters", "\n[Parameters]", nullptr,
                "the section [Parameters] is missing"},
        Refusal{"TruncatedInTheParameters", "LowProximityLevel = 400\n", nullptr,
                "LowProximityLevel is missing from [Parameters]"},
        Refusal{"ValueWithoutItsReply", "TopOutputLimit.volts = 4.04", "TopOutputLimit.volts = 4.10",
                "line 36: TopOutputLimit.volts is 4.10, but ConfigText holds 4.04"},
        Refusal{"ReplyWithoutItsValue", ",0040,", ",0041,",
                "line 41: ActivatorResponse is 64, but ConfigText holds 65"},
        Refusal{"ShortReply", ",0190\n", ",019\n",
                "ConfigText: the configuration reply has 53 characters instead of 54"},
        Refusal{"FieldNotHexadecimal", ",0258,", ",02G8,", "ConfigText: HighProximityLevel \"02G8\" is not four hexadecimal digits"},
        Refusal{"CommaMissing", "03E8,0000,0000", "03E8;0000,0000", "ConfigText: no comma at position 15 of the configuration reply"},
        Refusal{"DataFilterOutOfRange", "2004,0001,", "2004,0004,",
                "ConfigText: DataFilter \"04\" is out of range (00 to 03)"},
        Refusal{"UnknownValue", "DataFilter = 1\n", "DataFilter = 1\nColour = blue\n",
                "line 32: unknown value Colour in [Parameters]"},
        Refusal{"RepeatedValue", "Shift = 0\n", "Shift = 0\nShift = 0\n", "line 34: Shift appears twice"},
        Refusal{"UnknownSection", "[Reply]", "[Answer]", "line 17: unknown section [Answer]"},
        Refusal{"NotKeyValue", "Coils = 02", "Coils 02", "line 12: expected \"Key = Value\""},
        Refusal{"UnknownModel", "Model = Verro2Coil", "Model = Verro3Coil",
                "Model \"Verro3Coil\" is not a sensor model"},
        Refusal{"TypeNameOfAnotherType", "TypeName = 60mm Verro sensor", "TypeName = Rotary sensor",
                "TypeName \"Rotary sensor\" does not belong to TypeCode \"AAA\" (\"60mm Verro sensor\")"},
        Refusal{"BadDate", "Read = 2025-03-04T10:15:30Z", "Read = yesterday",
                "Read \"yesterday\" is not an ISO 8601 date and time"},
        Refusal{"ConfigOffsetNotANumber", "ConfigOffset = 0", "ConfigOffset = zero",
                "ConfigOffset \"zero\" is not an integer"}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
