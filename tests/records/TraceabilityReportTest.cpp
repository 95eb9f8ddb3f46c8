// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordSamples.h"
#include "TraceabilityReport.h"

#include <gtest/gtest.h>

namespace {

// Builds reports from records made in memory and checks what they pick out and the HTML they
// write, without a store or a database. Most tests stamp their records through at(), which changes
// a copy and returns it; the times are small numbers, since only their order counts. The records
// go to TraceabilityReport together with the sensor's id, often out of order. The HTML is compared
// as plain text, so a change to its tags or colours has to be made here too.
ActionRecord at(ActionRecord record, qint64 ms)
{
    record.timeMs = ms;
    return record;
}

// By time the records are the write (2000), the save (3000) and the environmental test (4000). The
// newest record of all holds no configuration, so the save has to be chosen.
TEST(TraceabilityReportContent, TheFinalConfigurationIsTheLatestOneRecorded)
{
    const RecordedSensor sensor = sampleSensor(QStringLiteral("R-1"));
    ActionRecord saved = at(sampleRecord(ActionRecord::Kind::ConfigurationSaved, sensor), 3000);
    // Each of the two configurations gets a text of its own, so the HTML shows which one was
    // taken.
    saved.details.insert(QLatin1String(ActionRecord::ConfigTextKey), QStringLiteral("LATEST"));
    ActionRecord write = at(sampleRecord(ActionRecord::Kind::ConfigurationWrite, sensor), 2000);
    write.details.insert(QLatin1String(ActionRecord::ConfigTextKey), QStringLiteral("EARLIER"));
    const ActionRecord test = at(sampleRecord(ActionRecord::Kind::EnvironmentalTest, sensor), 4000);
    // Given out of order: the report orders by time.
    const TraceabilityReport report(sensor.SensorId, {test, saved, write});
    // Asserted, not just expected, because the next line follows the pointer.
    ASSERT_NE(report.finalConfiguration(), nullptr);
    EXPECT_EQ(report.finalConfiguration()->id, saved.id);
    // The write was handed over last but is the oldest, so it comes first.
    EXPECT_EQ(report.records().constFirst().id, write.id);
    const QString html = report.html();
    EXPECT_TRUE(html.contains(QStringLiteral("<pre>LATEST</pre>")));
    EXPECT_LT(html.indexOf(QStringLiteral("Configuration write")), html.indexOf(QStringLiteral("Environmental test")));

    // With only a test recorded there is a null pointer instead of some other record, and the HTML
    // says so in words.
    const TraceabilityReport without(sensor.SensorId, {test});
    EXPECT_EQ(without.finalConfiguration(), nullptr);
    EXPECT_TRUE(without.html().contains(QStringLiteral("No configuration was recorded.")));
}

// The fields are looked up one by one: an empty field in a newer record does not wipe out an older
// value. Here 1.23 comes from the later record, while AAB, 2410 and the type name are kept from
// the first.
TEST(TraceabilityReportContent, TheIdentityIsEachFieldAsLastRecorded)
{
    ActionRecord first = at(sampleRecord(ActionRecord::Kind::Identification, sampleSensor(QStringLiteral("R-2"))), 1);
    // A later short identity reply carries the version and the id only.
    ActionRecord later = at(sampleRecord(ActionRecord::Kind::Identification,
                                         RecordedSensor{QStringLiteral("R-2"), {}, {}, QStringLiteral("1.23"), {}}),
                            2);
    // Newest first, so the result cannot depend on the order in which the records are given.
    const RecordedSensor identity = TraceabilityReport(QStringLiteral("R-2"), {later, first}).identity();
    EXPECT_EQ(identity, (RecordedSensor{QStringLiteral("R-2"), QStringLiteral("AAB"), QStringLiteral("2410"),
                                        QStringLiteral("1.23"), QStringLiteral("25mm Verro sensor")}));
}

// The two calibrations use different sample texts, +0005 and +0013, so each count of ten belongs
// to one of them.
TEST(TraceabilityReportContent, EveryCalibrationShowsItsSamplesAndLimits)
{
    const RecordedSensor sensor = sampleSensor(QStringLiteral("C-3"));
    const ActionRecord passed = at(sampleRecord(ActionRecord::Kind::ProductionCalibration, sensor), 1);
    // An average of 13 is just above the upper limit of 12 and has to be marked as outside. This
    // calibration has no factor and no name for its last field.
    const ActionRecord aborted = at(RecordFactory::productionCalibration(
                                        sensor, {QStringList(10, QStringLiteral("+0013")), 13, 1.0, std::nullopt, {}},
                                        ActionRecord::Outcome::Fail, QStringLiteral("Sensor error. Cal aborted - default programmed.")),
                                    2);
    const QString html = TraceabilityReport(sensor.SensorId, {passed, aborted}).html();
    EXPECT_EQ(html.count(QStringLiteral("<td>+0005</td>")), 10);
    EXPECT_EQ(html.count(QStringLiteral("<td>+0013</td>")), 10);
    // 5 lies within 1 to 12 and 27 within 0 to 255; both come from the passed calibration.
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Average error</td><td>5 counts</td><td>1 .. 12</td><td>within</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Cal factor</td><td>27</td><td>0 .. 255</td><td>within</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>13 counts</td><td>1 .. 12</td><td><span style=\"color:#c62828\">OUTSIDE")));
    EXPECT_TRUE(html.contains(QStringLiteral("Piggy#1B04")));
    EXPECT_TRUE(html.contains(QStringLiteral("Sensor error. Cal aborted - default programmed.")));
}

// Four records with four different outcomes. Only the programming has its outcome set here; the
// others keep the one sampleRecord() gives their kind.
TEST(TraceabilityReportContent, EachOutcomeHasItsOwnColourAndDoneIsNotAPass)
{
    const RecordedSensor sensor = sampleSensor(QStringLiteral("O-4"));
    const ActionRecord identified = at(sampleRecord(ActionRecord::Kind::Identification, sensor), 1);
    const ActionRecord calibrated = at(sampleRecord(ActionRecord::Kind::ProductionCalibration, sensor), 2);
    const ActionRecord restored = at(sampleRecord(ActionRecord::Kind::Restore, sensor), 3);
    ActionRecord programmed = at(sampleRecord(ActionRecord::Kind::AutoSetupProgramming, sensor), 4);
    programmed.outcome = ActionRecord::Outcome::Aborted;
    const QString html = TraceabilityReport(sensor.SensorId, {identified, calibrated, restored, programmed}).html();
    // Builds the whole span, so a count holds only if the word appears in its own colour; the
    // right word in another colour is not counted.
    const auto verdict = [](const char *colour, const char *word) {
        return QStringLiteral("<span style=\"color:%1; font-weight:bold\">%2</span>")
            .arg(QLatin1String(colour), QLatin1String(word));
    };
    EXPECT_EQ(html.count(verdict("#37474f", "DONE")), 1) << html.toStdString();
    EXPECT_EQ(html.count(verdict("#1a7f37", "PASS")), 2) << "the calibration's row and its own section";
    // This one is the restore: the identification is done, the calibration passed and the
    // programming was aborted.
    EXPECT_EQ(html.count(verdict("#c62828", "FAIL")), 1);
    EXPECT_EQ(html.count(verdict("#b26a00", "ABORTED")), 1);
}

// The sensor's id, the station and a detail's value each carry characters that mean something in
// HTML.
TEST(TraceabilityReportContent, TextsFromTheSensorAndTheStationAreNeverMarkup)
{
    // The id already contains an entity. Its ampersand has to be escaped again, so &amp; becomes
    // &amp;amp; and the reader sees the id exactly as recorded.
    RecordedSensor sensor = sampleSensor(QStringLiteral("<img src=x>&amp;"));
    ActionRecord record = sampleRecord(ActionRecord::Kind::ConfigurationSaved, sensor);
    record.station = QStringLiteral("<script>bench</script>");
    record.details.insert(QStringLiteral("File"), QStringLiteral("a<b>.vlcfg"));
    const QString html = TraceabilityReport(sensor.SensorId, {record}).html();
    // Looking for <img works only as long as this report has no picture of its own.
    for (const char *raw : {"<img", "<script>", "a<b>"})
        EXPECT_FALSE(html.contains(QLatin1String(raw))) << raw;
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;img src=x&gt;&amp;amp;")));
}

} // namespace
