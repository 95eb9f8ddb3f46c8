// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwitchState.h"

#include <gtest/gtest.h>

namespace {

using Shown = SwitchState::Shown;

// The levels stay at 1000 and 9000, so a case varies just the readings and the two inversion
// flags. A negative raw means that the raw reading equals the oriented one, so this helper cannot
// set a negative raw reading by itself.
SwitchPoll rotary(qint32 oriented, bool reverseSwitch = false, bool rotaryReversed = false, qint32 raw = -1)
{
    SwitchPoll poll;
    poll.isRotary = true;
    poll.OrientedSwitchReading = oriented;
    poll.SwitchReading = raw < 0 ? oriented : raw;
    poll.HighProximityLevel = 1000;
    poll.LowProximityLevel = 9000;
    poll.reverseSwitch = reverseSwitch;
    poll.rotaryReversed = rotaryReversed;
    return poll;
}

// The closed point goes into HighProximityLevel and the open point into LowProximityLevel. Both
// readings are equal here, so a case built with this alone does not tell which of them was used.
SwitchPoll linear(qint32 reading, qint32 closed, qint32 open, bool reverseSwitch = false)
{
    SwitchPoll poll;
    poll.SwitchReading = reading;
    poll.OrientedSwitchReading = reading;
    poll.HighProximityLevel = closed;
    poll.LowProximityLevel = open;
    poll.reverseSwitch = reverseSwitch;
    return poll;
}

// Changes its own copy of the poll and moves the two readings apart, so that the result reveals
// which one was read.
SwitchPoll withOriented(SwitchPoll poll, qint32 oriented)
{
    poll.OrientedSwitchReading = oriented;
    return poll;
}

// The label becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique within its suite.
struct StateCase {
    const char *label;
    SwitchPoll poll;
    Shown expected;
};

class SwitchStateTable : public ::testing::TestWithParam<StateCase> {};

TEST_P(SwitchStateTable, SelectsOpenClosedOrNothing)
{
    EXPECT_EQ(SwitchState::decide(GetParam().poll), GetParam().expected);
}

// 9100 lies 8100 past the level at 1000, under half a turn of 16384, while 12000 lies 11000 past
// it. One inversion flag swaps Open and Closed, two cancel out, and Unchanged stays as it is. In
// the last case the raw 12000 would give Unchanged, so Open proves that the oriented 1500 was
// used.
INSTANTIATE_TEST_SUITE_P(
    Rotary, SwitchStateTable,
    ::testing::Values(StateCase{"BothHoldOpenWins", rotary(1500), Shown::Open},
                      StateCase{"WithinHalfTurnAfterClosed", rotary(9100), Shown::Closed},
                      StateCase{"NeitherHolds", rotary(12000), Shown::Unchanged},
                      StateCase{"ReverseSwitchInverts", rotary(1500, true, false), Shown::Closed},
                      StateCase{"RotaryReversedInverts", rotary(1500, false, true), Shown::Closed},
                      StateCase{"BothInversionsCancel", rotary(1500, true, true), Shown::Open},
                      StateCase{"ReverseSwitchInvertsClosed", rotary(9100, true, false), Shown::Open},
                      StateCase{"UnchangedStaysUnchangedReversed", rotary(12000, true, false), Shown::Unchanged},
                      StateCase{"ReadsTheOrientedValue", rotary(1500, false, false, 12000), Shown::Open}),
    [](const auto &info) { return std::string(info.param.label); });

// With the points on either side of zero, a reading above the closed point closes and one below
// the open point opens. A reading exactly on the point changes nothing, and a closed point of 0
// still belongs to this group. The last case has raw 0, which would give Unchanged.
INSTANTIATE_TEST_SUITE_P(
    LinearAroundZero, SwitchStateTable,
    ::testing::Values(StateCase{"AboveClosed", linear(200, 100, -100), Shown::Closed},
                      StateCase{"BelowOpen", linear(-200, 100, -100), Shown::Open},
                      StateCase{"Between", linear(0, 100, -100), Shown::Unchanged},
                      StateCase{"OnClosedPoint", linear(100, 100, -100), Shown::Unchanged},
                      StateCase{"ClosedPointAtZero", linear(1, 0, -1), Shown::Closed},
                      StateCase{"ReversedAboveClosed", linear(200, 100, -100, true), Shown::Open},
                      StateCase{"ReversedBelowOpen", linear(-200, 100, -100, true), Shown::Closed},
                      StateCase{"ReadsTheOrientedValue", withOriented(linear(0, 100, -100), 200), Shown::Closed}),
    [](const auto &info) { return std::string(info.param.label); });

// With both points above zero the sense is the other way round: 300 is below the open point 400
// and gives Closed, 700 is above 600 and gives Open. Here the raw reading decides: the last case
// has raw 300 and oriented 700, and 700 would have given Open.
INSTANTIATE_TEST_SUITE_P(
    LinearOther, SwitchStateTable,
    ::testing::Values(StateCase{"BelowOpenIsClosed", linear(300, 600, 400), Shown::Closed},
                      StateCase{"AboveClosedIsOpen", linear(700, 600, 400), Shown::Open},
                      StateCase{"Between", linear(500, 600, 400), Shown::Unchanged},
                      StateCase{"OnOpenPoint", linear(400, 600, 400), Shown::Unchanged},
                      StateCase{"ReversedBelowOpen", linear(300, 600, 400, true), Shown::Open},
                      StateCase{"ReversedAboveClosed", linear(700, 600, 400, true), Shown::Closed},
                      StateCase{"ReversedBetween", linear(500, 600, 400, true), Shown::Unchanged},
                      StateCase{"ReadsTheRawValue", withOriented(linear(300, 600, 400), 700), Shown::Closed}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
