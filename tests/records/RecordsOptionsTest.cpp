// SPDX-License-Identifier: GPL-3.0-or-later
// The records and report commands' options as verrolink-cli parses them.
#include "CliOptions.h"

#include <gtest/gtest.h>

namespace {

qint64 utc(int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute, second, ms), Qt::UTC).toMSecsSinceEpoch();
}

struct SinceCase {
    const char *name;
    const char *text;
    std::optional<qint64> ms;
};

class RecordsSince : public ::testing::TestWithParam<SinceCase>
{
};

TEST_P(RecordsSince, IsAnInstantInUtc)
{
    EXPECT_EQ(RecordsOptions::parseSince(QString::fromLatin1(GetParam().text)), GetParam().ms);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, RecordsSince,
    ::testing::Values(SinceCase{"DateIsMidnightUtc", "2025-03-04", utc(4, 0, 0)},
                      SinceCase{"MinutesWithoutZoneAreUtc", "2025-03-04T10:15", utc(4, 10, 15)},
                      SinceCase{"SecondsZulu", "2025-03-04T10:15:30Z", utc(4, 10, 15, 30)},
                      SinceCase{"Milliseconds", "2025-03-04T10:15:30.250Z", utc(4, 10, 15, 30, 250)},
                      SinceCase{"OffsetIsApplied", "2025-03-04T11:15:30+01:00", utc(4, 10, 15, 30)},
                      SinceCase{"NoSuchDay", "2025-02-30", std::nullopt},
                      SinceCase{"NoSuchHour", "2025-03-04T25:00", std::nullopt},
                      SinceCase{"Words", "yesterday", std::nullopt},
                      SinceCase{"SpaceForT", "2025-03-04 10:15", std::nullopt}),
    [](const ::testing::TestParamInfo<SinceCase> &info) { return std::string(info.param.name); });

struct ParseCase {
    const char *name;
    QStringList arguments;
    /// A word of the error; empty when the arguments are accepted.
    const char *error;
};

class RecordsArguments : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(RecordsArguments, AreCheckedBeforeAnythingIsOpened)
{
    const CliOptions o = CliOptions::parse(GetParam().arguments);
    if (*GetParam().error == '\0')
        EXPECT_TRUE(o.error.isEmpty()) << o.error.toStdString();
    else
        EXPECT_TRUE(o.error.contains(QLatin1String(GetParam().error))) << o.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RecordsArguments,
    ::testing::Values(
        ParseCase{"EveryFilter",
                  {"records", "--sensor", "123456", "--station=bench-1", "--since", "2025-03-04", "--kind",
                   "calibration", "--json"},
                  ""},
        ParseCase{"Csv", {"records", "--csv"}, ""},
        ParseCase{"Report", {"report", "--sensor", "123456", "--pdf", "r.pdf"}, ""},
        ParseCase{"UnknownKind", {"records", "--kind", "painting"}, "--kind"},
        ParseCase{"SensorWithoutValue", {"records", "--sensor"}, "needs a value"},
        ParseCase{"EmptySensor", {"records", "--sensor="}, "needs a value"},
        ParseCase{"CsvTakesNoValue", {"records", "--csv=x"}, "takes no value"},
        ParseCase{"FilterOnReport", {"report", "--sensor", "1", "--kind", "restore", "--pdf", "r.pdf"}, "--kind"},
        ParseCase{"FileOptionOnRecords", {"records", "--pdf", "r.pdf"}, "--pdf"},
        ParseCase{"RecordsOptionOnAnotherCommand", {"identify", "--sensor", "1"}, "--sensor"},
        ParseCase{"Import", {"records", "import", "kept.json"}, ""},
        ParseCase{"ImportWithoutFile", {"records", "import"}, "needs a FILE"},
        ParseCase{"ImportTakesNoFilter", {"records", "import", "kept.json", "--sensor", "1"}, "--sensor"},
        ParseCase{"ImportTakesNoFormat", {"records", "--json", "import", "kept.json"}, "--json"},
        ParseCase{"ImportOfTwoFiles", {"records", "import", "a.json", "b.json"}, "b.json"},
        ParseCase{"RecordsTakesNoOtherWord", {"records", "export"}, "export"}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.name); });

TEST(RecordsArgumentsValues, ReachTheCommand)
{
    const CliOptions o = CliOptions::parse({QStringLiteral("records"), QStringLiteral("--sensor"), QStringLiteral("A1"),
                                            QStringLiteral("--kind"), QStringLiteral("environmental-test"),
                                            QStringLiteral("--since"), QStringLiteral("2025-03-04")});
    ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
    EXPECT_EQ(o.command, CliOptions::Command::Records);
    EXPECT_EQ(o.records.sensor, QStringLiteral("A1"));
    EXPECT_EQ(o.records.kind, ActionRecord::Kind::EnvironmentalTest);
    EXPECT_EQ(o.records.sinceMs, utc(4, 0, 0));
    EXPECT_TRUE(o.records.importFile.isEmpty());
    const CliOptions import = CliOptions::parse({QStringLiteral("records"), QStringLiteral("import"), QStringLiteral("a.json")});
    ASSERT_TRUE(import.error.isEmpty()) << import.error.toStdString();
    EXPECT_EQ(import.command, CliOptions::Command::Records);
    EXPECT_EQ(import.records.importFile, QStringLiteral("a.json"));
}

} // namespace
