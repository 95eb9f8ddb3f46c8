// SPDX-License-Identifier: GPL-3.0-or-later
// What the production calibration's record keeps of a run: each sample, the
// average error against 1..12 and the factor against 0..255.
#include "RecordFactory.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// One run handed to the factory and the measurements expected of it. A missing factor stands for a
// run that was aborted: the test then passes an empty text beside it and the outcome Fail.
struct CalibrationCase {
    const char *name;
    QStringList samples;
    std::optional<int> average;
    std::optional<int> factor;
    /// Each measurement's value and verdict, by name.
    std::map<QString, std::pair<double, std::optional<bool>>> expected;
};

class CalibrationRecord : public ::testing::TestWithParam<CalibrationCase>
{
};

TEST_P(CalibrationRecord, KeepsSamplesAndJudgesAverageAndFactor)
{
    const CalibrationCase &c = GetParam();
    const ActionRecord record = RecordFactory::productionCalibration(
        RecordedSensor{QStringLiteral("77")},
        {c.samples, c.average, 1.5, c.factor, c.factor ? QStringLiteral("Piggy#1B04") : QString()},
        c.factor ? ActionRecord::Outcome::Pass : ActionRecord::Outcome::Fail);
    // Keyed by name, so the order of the measurements does not matter; of two with the same name
    // only the last would be seen.
    std::map<QString, std::pair<double, std::optional<bool>>> measured;
    for (const Measurement &m : record.measurements)
        measured[m.name] = {m.value, m.held};
    EXPECT_EQ(measured, c.expected);
    // Splitting at the line breaks must give back the very list put in, including texts that are
    // no number and so have no measurement.
    EXPECT_EQ(record.details.value(QStringLiteral("Samples")).split(u'\n'), c.samples) << "every text as received";
    EXPECT_EQ(record.details.value(QStringLiteral("CalFac")), QStringLiteral("1.5"));
}

QStringList repeated(const char *sample, int times)
{
    return QStringList(times, QLatin1String(sample));
}

// Adds to the given measurements one for each text that has a value. Numbers start at 1 and follow
// the position in the list, so an unreadable text leaves a gap. Samples carry no verdict. The
// values come from sampleValue() itself, which CalibrationSample checks on its own.
std::map<QString, std::pair<double, std::optional<bool>>> samplesOf(const QStringList &texts,
                                                                   std::map<QString, std::pair<double, std::optional<bool>>> more)
{
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (const auto v = RecordFactory::sampleValue(texts[i]))
            more[QStringLiteral("Sample %1").arg(i + 1)] = {*v, std::nullopt};
    }
    return more;
}

// The averages lie at and just past the limits: 12 holds, 13 and 0 do not. A factor of 300 is over
// 255 and fails although its average holds. The samples of -0012 go with an average of +12. In the
// last run only "+0005" can be read, so there is one measurement and no average or factor.
INSTANTIATE_TEST_SUITE_P(
    Runs, CalibrationRecord,
    ::testing::Values(
        CalibrationCase{"TenPlusFive", repeated("+0005", 10), 5, 27,
                        samplesOf(repeated("+0005", 10), {{QStringLiteral("Average error"), {5, true}},
                                                          {QStringLiteral("Cal factor"), {27, true}}})},
        CalibrationCase{"OtherSignAverageTwelve", repeated("-0012", 10), 12, 50,
                        samplesOf(repeated("-0012", 10), {{QStringLiteral("Average error"), {12, true}},
                                                          {QStringLiteral("Cal factor"), {50, true}}})},
        CalibrationCase{"AverageThirteenAborted", repeated("+0013", 10), 13, std::nullopt,
                        samplesOf(repeated("+0013", 10), {{QStringLiteral("Average error"), {13, false}}})},
        CalibrationCase{"AverageZeroAborted", repeated("+0000", 10), 0, std::nullopt,
                        samplesOf(repeated("+0000", 10), {{QStringLiteral("Average error"), {0, false}}})},
        CalibrationCase{"FactorBeyondTwoDigits", repeated("-0012", 10), 12, 300,
                        samplesOf(repeated("-0012", 10), {{QStringLiteral("Average error"), {12, true}},
                                                          {QStringLiteral("Cal factor"), {300, false}}})},
        CalibrationCase{"SampleNotANumberAndMissing",
                        QStringList{QStringLiteral("+0005"), QStringLiteral("+00x5"), QStringLiteral("+0")},
                        std::nullopt, std::nullopt, {{QStringLiteral("Sample 1"), {5, std::nullopt}}}}),
    [](const ::testing::TestParamInfo<CalibrationCase> &info) { return std::string(info.param.name); });

struct SampleCase {
    const char *text;
    std::optional<int> value;
};

class CalibrationSample : public ::testing::TestWithParam<SampleCase>
{
};

TEST_P(CalibrationSample, HasTheSignedValueOfItsDigits)
{
    EXPECT_EQ(RecordFactory::sampleValue(QString::fromLatin1(GetParam().text)), GetParam().value);
}

// Only a plus gives a positive value here: a leading blank counts like a minus, so " 0007" is -7.
// A carriage return at the end is ignored, while a letter among the digits or only three digits
// gives no value.
INSTANTIATE_TEST_SUITE_P(Samples, CalibrationSample,
                         ::testing::Values(SampleCase{"+0005", 5}, SampleCase{"-0012", -12}, SampleCase{" 0007", -7},
                                           SampleCase{"+0005\r", 5}, SampleCase{"+12a4", std::nullopt},
                                           SampleCase{"+123", std::nullopt}, SampleCase{"", std::nullopt}),
                         [](const ::testing::TestParamInfo<SampleCase> &info) {
                             std::string name;
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so the signs become P and M. The cast is needed because
                             // isalnum is undefined for negative values.
                             for (const char c : std::string(info.param.text))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : (c == '+' ? 'P' : c == '-' ? 'M' : '_');
                             // The index keeps similar texts apart: "+0005" becomes P0005_0 and
                             // "+0005" with its carriage return P0005__3.
                             return name.empty() ? std::string("Empty") : name + "_" + std::to_string(info.index);
                         });

} // namespace
