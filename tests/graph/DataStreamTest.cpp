// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusyIndicator.h"
#include "DataStream.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionFlags.h"

#include <gtest/gtest.h>

namespace {

// Put into the state before each test. No packet here carries 7, so finding it afterwards means
// that the handler stored nothing.
constexpr qint32 Previous = 7;

/// The handler on a link without a port: packets are fed to the receiver
/// as if they had arrived, and every error report is kept.
class DataStreamTest : public ::testing::Test
{
protected:
    // The responder answers each prompt with Ok, so a report never waits for a user.
    DataStreamTest()
    {
        prompts.setResponder([](const PromptService::Prompt &) { return PromptService::Answer::Ok; });
        state.DataValue = Previous;
    }

    /// Delivers text to DataPkt; true when the link marked it as arrived.
    bool deliver(const QByteArray &text)
    {
        // Cleared first, so a true result can come only from the text fed below. The receiver is
        // enabled after expectLine(), and the text is fed last.
        link.packetArrived(Receiver::DataPkt) = false;
        stream.expectLine();
        link.enable(Receiver::DataPkt);
        link.feed(text);
        return link.packetArrived(Receiver::DataPkt);
    }

    // Gives the texts of all prompts since the fixture was built, oldest first. beginRun() does
    // not shorten the list, so later checks include the earlier reports.
    QStringList reports() const
    {
        QStringList texts;
        for (const PromptService::Prompt &p : prompts.history())
            texts << p.text;
        return texts;
    }

    // Members are built in the order they are declared: the five that session takes must stand
    // above it, and session above stream.
    SensorLink link;
    SensorState state;
    SessionFlags flags;
    SilentPrompts prompts;
    NoBusyIndicator busy;
    Session session{link, state, flags, prompts, busy};
    DataStream stream{session};
};

// One line fed to the handler and the state expected after it; rows that are not counted expect
// DataValue to stay at Previous.
struct PacketCase {
    const char *label;
    const char *packet;
    bool watchdogProbe;
    bool counted;
    qint32 dataValue;
    const char *report; ///< nullptr: nothing reported
};

class DataPktHandler : public DataStreamTest, public ::testing::WithParamInterface<PacketCase> {};

TEST_P(DataPktHandler, ReadsTheLineUnlessTheWatchdogOwnsIt)
{
    const PacketCase &c = GetParam();
    // Set before the line is fed, because the handler's decision about that line depends on it.
    link.flags().WatchdogProbe = c.watchdogProbe;
    stream.beginRun();

    // The packet is marked as arrived on every path; whether it counts is the handler's.
    EXPECT_TRUE(deliver(c.packet));
    EXPECT_EQ(stream.lineCounted(), c.counted);
    EXPECT_EQ(state.DataValue, c.dataValue);
    EXPECT_EQ(reports(), c.report ? QStringList{QString::fromLatin1(c.report)} : QStringList{});
}

// The first field gives the value, but the second must be a number too: "123,+12x4" leaves
// DataValue at 7 although 123 is good, and the report quotes the bad field without its plus sign.
// "123" alone is refused for want of a comma. With the probe flag set, even a bad line goes
// unreported.
INSTANTIATE_TEST_SUITE_P(
    Lines, DataPktHandler,
    ::testing::Values(
        PacketCase{"Positive", "123,+0456\r", false, true, 123, nullptr},
        PacketCase{"Negative", "-40,+0012\r", false, true, -40, nullptr},
        PacketCase{"LeadingLineFeedTrimmed", "\n133,+0512\r", false, true, 133, nullptr},
        PacketCase{"NoComma", "123\r", false, false, Previous, "'123' is not a valid integer value"},
        PacketCase{"BadSecondField", "123,+12x4\r", false, false, Previous, "'12x4' is not a valid integer value"},
        PacketCase{"StrayBytesBeforeTheValue", "\n\x7f~#123,+0456\r", false, false, Previous,
                   "'\x7f~#123' is not a valid integer value"},
        PacketCase{"WatchdogProbeOwnsIt", "123,+0456\r", true, false, Previous, nullptr},
        PacketCase{"WatchdogProbeBadLineNotReported", "123\r", true, false, Previous, nullptr}),
    [](const auto &info) { return std::string(info.param.label); });

// Three bad "12x" lines give one report. The good line stores 5 but does not allow another report,
// so "13x" stays silent; only the next beginRun() lets "14x" through.
TEST_F(DataStreamTest, ABadLineIsReportedOncePerRun)
{
    stream.beginRun();
    for (int i = 0; i < 3; ++i)
        deliver("12x,+0001\r");
    deliver("5,+0001\r");
    deliver("13x,+0001\r");
    EXPECT_EQ(reports(), QStringList{QStringLiteral("'12x' is not a valid integer value")});
    EXPECT_EQ(state.DataValue, 5);

    stream.beginRun();
    deliver("14x,+0001\r");
    EXPECT_EQ(reports(), QStringList({QStringLiteral("'12x' is not a valid integer value"),
                                      QStringLiteral("'14x' is not a valid integer value")}));
}

// The text is one that DataPkt would accept as 123. Arriving for the other receiver it is still
// marked as arrived, but it is neither counted nor stored.
TEST_F(DataStreamTest, OnlyDataPacketsAreRead)
{
    link.packetArrived(Receiver::CmdResponsePkt) = false;
    stream.expectLine();
    link.enable(Receiver::CmdResponsePkt);
    link.feed("123,+0456\r");
    EXPECT_TRUE(link.packetArrived(Receiver::CmdResponsePkt));
    EXPECT_FALSE(stream.lineCounted());
    EXPECT_EQ(state.DataValue, Previous);
}

} // namespace
