// SPDX-License-Identifier: GPL-3.0-or-later
// "Program Sensor" with values the sensor cannot take: what reaches the
// sensor and what the user is told.
#include "LivePageFixture.h"

#include "AutoSetupBar.h"
#include "SensorState.h"

#include <QPushButton>

namespace {

// Programs a simulated sensor from the Auto Setup page with captured points whose computed values
// do not fit, and checks that the refused pair is left out while a valid pair is still written.
// SetUp loads each case's output limits and offset into the simulated configuration. The test then
// queues moves and button presses in a LoopScript, which is played inside runAutoSetup, and
// compares the writes, the prompt and the configuration read once that call has returned. Travel
// and switching points are judged separately, so one pair can be written while the other is
// refused.
struct PointCapture {
    int position;
    const char *button;
};

struct RefusalCase {
    const char *label;
    const char *typeCode;
    // The sums use two differences of these three: top minus bottom sets the range, bottom minus
    // offset moves the shift.
    qint32 top;
    qint32 bottom;
    qint32 offset;
    // Played in list order. Without BtnSetMin and BtnSetMax no travel is programmed, so such cases
    // expect neither CalR nor CalS.
    QList<PointCapture> captures;
    /// The writes the sensor receives.
    QStringList writes;
    /// The one message, "Title: text".
    QString message;
};

// GoogleTest prints a failing parameter through this operator; without it the struct would be
// dumped as raw bytes.
std::ostream &operator<<(std::ostream &os, const RefusalCase &c)
{
    return os << c.label;
}

// WithParamInterface adds GetParam() to a fixture that already has its own base class, which
// TestWithParam could not do.
class ProgramSensorRefusal : public LivePageFixture, public ::testing::WithParamInterface<RefusalCase>
{
protected:
    void SetUp() override
    {
        LivePageFixture::SetUp();
        const RefusalCase &c = GetParam();
        start(c.typeCode, 0, [&c](SimConfig &config) {
            config.setParam(SimConfig::TopOutputLimit, c.top);
            config.setParam(SimConfig::BottomOutputLimit, c.bottom);
            config.setParam(SimConfig::OutputOffset, c.offset);
        });
        // A proximity reading is the near coil itself, up to 65535.
        sensor().activator().setReach(-60000, 60000);
    }

    QPushButton *button(const char *name) { return control<QPushButton>(name); }
};

TEST_P(ProgramSensorRefusal, WritesNothingOfThePairAndSaysWhy)
{
    const RefusalCase &c = GetParam();
    const int span = window().state().sensor().PositionSpan();
    LoopScript script;
    for (const PointCapture &capture : c.captures) {
        moveTo(script, capture.position, AutoSetupBar::lineX(capture.position, span, false, 440));
        // The click is queued behind its move, so the point is captured at that position. The
        // capture is copied into the lambda because the step runs after this loop has ended.
        script.then([this, capture] { button(capture.button)->click(); });
    }
    script.waitUntil([this] { return button("BtnProgram")->isEnabled(); }, "Program Sensor to be enabled")
        .then([this] {
            // Dropping the lines and prompts gathered so far leaves the expectations below with
            // what this one press causes.
            port().clearReceivedLines();
            window().prompts().clearHistory();
            button("BtnProgram")->click();
        });
    runAutoSetup(script);

    EXPECT_EQ(writes(), c.writes);
    // Comparing the whole list also fails on a second prompt: a refusal and the reminder about
    // missing switching points must share one message.
    EXPECT_EQ(titledPrompts(), QStringList{c.message});
    EXPECT_EQ(sent().count(QStringLiteral("C")), 1) << "the configuration is read again all the same";
    EXPECT_TRUE(window().isEnabled());
}

const QString RefusedFourDigits = QStringLiteral(", and the sensor takes four hexadecimal digits, 0 to 65535.");
const QString RefusedRangeLimits = QStringLiteral(", and the sensor takes a range of 1 to 65535. ");
const QString RefusedTooShort = QStringLiteral("The captured travel is too short for the output limits.");

// Four-coil (AAC): the reading is the position. The travel from -3000 to
// 3000, or only from 0 to 300, then the switching points at 400 and 1000
// (written as 83E8 and 8190).
const QList<PointCapture> RefusalSwitches{{400, "BtnOpenSwitchPoint"}, {1000, "BtnClosedSwitchPoint"}};
const QList<PointCapture> RefusalTravelOnly{{-3000, "BtnSetMin"}, {3000, "BtnSetMax"}};
const QList<PointCapture> RefusalShortTravel{{0, "BtnSetMin"}, {300, "BtnSetMax"}};
// Built from the lists above, so it must stay below them: globals of one source file are
// initialised in the order of their definitions.
const QList<PointCapture> RefusalAll = RefusalTravelOnly + RefusalSwitches;
const QList<PointCapture> RefusalShortAll = RefusalShortTravel + RefusalSwitches;
// CalH comes first and carries the point captured at 1000, CalL the one at 400.
const QStringList RefusalSwitchWrites{"CalH83E8", "CalL8190"};

const QString RefusedShift = QStringLiteral("Warning: Travel not programmed: its shift works out at ");
const QString RefusedRange = QStringLiteral("Warning: Travel not programmed: its range works out at ");
const QString RefusedSwitches = QStringLiteral("Warning: Switching points not programmed: ");

// The shift is 32768 minus the minimum, plus (bottom - offset) * 65536 / range. For
// ShiftAboveFourDigits that is 32768 + 3000 + 655360 = 691128; an offset of 200 turns the last
// term into -655360 and gives -619592. In TravelWrittenSwitchesNot the travel fits, with a range
// of 600 * 65536 / 8000 = 4915 (1333 in hexadecimal), and is written although both switching
// points are refused.
INSTANTIATE_TEST_SUITE_P(
    FiveDigits, ProgramSensorRefusal,
    ::testing::Values(
        // A range of 10 puts the bottom limit 655360 counts from the offset.
        RefusalCase{"ShiftAboveFourDigits", "AAC", 101, 100, 0, RefusalAll, RefusalSwitchWrites,
                    RefusedShift + "691128" + RefusedFourDigits},
        RefusalCase{"ShiftBelowZero", "AAC", 101, 100, 200, RefusalAll, RefusalSwitchWrites,
                    RefusedShift + "-619592" + RefusedFourDigits},
        // A proximity sensor (AAF) reads up to 65535: 40000 is written as
        // 40000 + 0x8000.
        RefusalCase{"HighSwitchAboveFourDigits", "AAF", 800, 200, 0,
                    {{30000, "BtnOpenSwitchPoint"}, {40000, "BtnClosedSwitchPoint"}}, {},
                    RefusedSwitches + "the high switching point works out at 72768" + RefusedFourDigits},
        RefusalCase{"BothSwitchesAboveFourDigits", "AAF", 800, 200, 0,
                    {{35000, "BtnOpenSwitchPoint"}, {40000, "BtnClosedSwitchPoint"}}, {},
                    RefusedSwitches + "the high switching point works out at 72768 and the low switching point at "
                                      "67768"
                        + RefusedFourDigits},
        RefusalCase{"TravelWrittenSwitchesNot", "AAF", 800, 200, 0,
                    {{1000, "BtnSetMin"},
                     {9000, "BtnSetMax"},
                     {35000, "BtnOpenSwitchPoint"},
                     {40000, "BtnClosedSwitchPoint"}},
                    {"CalR1333", "CalS8682"},
                    RefusedSwitches + "the high switching point works out at 72768 and the low switching point at "
                                      "67768"
                        + RefusedFourDigits}),
    [](const auto &info) { return std::string(info.param.label); });

// Here the range itself fails, so no shift is reported. Reversed limits give -600 * 65536 / 6000,
// cut to -6553. The first two cases still expect the switching points to be written; the last has
// none captured, and its reminder follows the refusal on a new line of the same message.
INSTANTIATE_TEST_SUITE_P(
    TravelOutOfBounds, ProgramSensorRefusal,
    ::testing::Values(
        // 300 counts of travel for 600 counts of output: a range of 131072.
        RefusalCase{"RangeAboveItsBound", "AAC", 800, 200, 0, RefusalShortAll, RefusalSwitchWrites,
                    RefusedRange + "131072" + RefusedRangeLimits + RefusedTooShort},
        RefusalCase{"TopLimitBelowBottom", "AAC", 200, 800, 0, RefusalAll, RefusalSwitchWrites,
                    RefusedRange + "-6553" + RefusedRangeLimits
                        + "The top output limit must lie above the bottom output limit."},
        RefusalCase{"NorAnySwitchingPoints", "AAC", 800, 200, 0, RefusalShortTravel, {},
                    RefusedRange + "131072" + RefusedRangeLimits + RefusedTooShort
                        + "\nBoth switching points must be defined if they need to be programmed."}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
