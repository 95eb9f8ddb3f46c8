// SPDX-License-Identifier: GPL-3.0-or-later
#include "SocketState.h"

#include <gtest/gtest.h>

namespace {

using State = SocketState::State;
using Ending = SocketState::Ending;

SocketState readySocket()
{
    SocketState s;
    s.identifying();
    s.identified(QStringLiteral("A1234"), QStringLiteral("4-coil linear (AAB)"));
    return s;
}

TEST(SocketState, AnIdentifiedSensorIsReadyAndACalibrationCountsItsSamples)
{
    SocketState s;
    EXPECT_EQ(s.stateText(), QStringLiteral("no sensor"));
    EXPECT_FALSE(s.canCalibrate());
    EXPECT_TRUE(s.identifying());
    EXPECT_FALSE(s.canCalibrate()) << "not while it is asked who it is";
    EXPECT_TRUE(s.identified(QStringLiteral("A1234"), QStringLiteral("4-coil linear (AAB)")));
    EXPECT_TRUE(s.isReady());
    EXPECT_TRUE(s.calibrationStarted());
    EXPECT_FALSE(s.calibrationStarted()) << "one run at a time";
    EXPECT_FALSE(s.isReady());
    EXPECT_TRUE(s.sampleTaken(4));
    EXPECT_FALSE(s.sampleTaken(4));
    EXPECT_EQ(s.stateText(), QStringLiteral("calibrating 4/10"));
    EXPECT_TRUE(s.sampleTaken(11));
    EXPECT_EQ(s.samples(), 10);
    EXPECT_TRUE(s.calibrationEnded(Ending::Passed, {}, 5u, 27));
    EXPECT_EQ(s.stateText(), QStringLiteral("passed"));
    EXPECT_EQ(s.averageError(), 5u);
    EXPECT_EQ(s.factor(), 27);
    EXPECT_FALSE(s.isReady()) << "Calibrate All leaves a calibrated sensor alone";
    EXPECT_TRUE(s.canCalibrate()) << "its own Calibrate runs it again";
}

struct EndingCase {
    const char *name;
    Ending ending;
    State state;
    const char *text;
    bool factorShown;
};

class SocketStateEnding : public ::testing::TestWithParam<EndingCase>
{
};

TEST_P(SocketStateEnding, TheTileTellsHowTheRunEnded)
{
    const EndingCase &c = GetParam();
    SocketState s = readySocket();
    s.calibrationStarted();
    EXPECT_TRUE(s.calibrationEnded(c.ending, QStringLiteral("why"), 13u, 19));
    EXPECT_EQ(s.state(), c.state);
    EXPECT_EQ(s.stateText(), QString::fromLatin1(c.text));
    EXPECT_EQ(s.averageError(), 13u);
    EXPECT_EQ(s.factor().has_value(), c.factorShown);
    EXPECT_TRUE(s.present());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SocketStateEnding,
    ::testing::Values(EndingCase{"Passed", Ending::Passed, State::Passed, "passed", true},
                      EndingCase{"Failed", Ending::Failed, State::Failed, "failed: why", false},
                      EndingCase{"Aborted", Ending::Aborted, State::Aborted, "aborted: why", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SocketState, PulledOutMidWayTheRunIsAbortedAndItsReasonStaysUntilTheNextSensor)
{
    SocketState s = readySocket();
    s.calibrationStarted();
    s.sampleTaken(3);
    EXPECT_TRUE(s.noSensor());
    EXPECT_EQ(s.state(), State::Aborted);
    EXPECT_EQ(s.reason(), SocketState::PulledOutReason);
    EXPECT_FALSE(s.present());
    EXPECT_TRUE(s.sensorId().isEmpty());
    EXPECT_FALSE(s.canCalibrate());
    // The run's own ending, told after, changes nothing.
    EXPECT_FALSE(s.calibrationEnded(Ending::Aborted, QStringLiteral("cancelled"), std::nullopt, std::nullopt));
    EXPECT_EQ(s.reason(), SocketState::PulledOutReason);
    EXPECT_FALSE(s.noSensor());
    EXPECT_EQ(s.state(), State::Aborted);

    s.identifying();
    EXPECT_TRUE(s.identified(QStringLiteral("B77"), QStringLiteral("2-coil linear (AAA)")));
    EXPECT_EQ(s.state(), State::Ready);
    EXPECT_TRUE(s.reason().isEmpty());
    EXPECT_EQ(s.sensorId(), QStringLiteral("B77"));
}

TEST(SocketState, AnIdleSensorPulledOutLeavesNoSensorAndForgetsItsFigures)
{
    SocketState s = readySocket();
    s.calibrationStarted();
    s.calibrationEnded(Ending::Passed, {}, 5u, 27);
    EXPECT_TRUE(s.noSensor());
    EXPECT_EQ(s.state(), State::NoSensor);
    EXPECT_FALSE(s.present());
    EXPECT_FALSE(s.factor().has_value()) << "nor those of the sensor that left, on an empty socket";
    EXPECT_FALSE(s.averageError().has_value());
    s.identified(QStringLiteral("C1"), QStringLiteral("rotary (AAD)"));
    EXPECT_FALSE(s.factor().has_value()) << "another sensor's figures are not shown";
}

} // namespace
