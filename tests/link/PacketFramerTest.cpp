// SPDX-License-Identifier: GPL-3.0-or-later
#include "PacketFramer.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

using Delivery = std::pair<Receiver, QByteArray>;

// Feeds byte chunks to a PacketFramer and checks which receiver gets which packet. An enabled
// receiver looks for its start pattern in the stream, the first to complete it collects up to the
// next carriage return, and delivery disables it until it is enabled again. The cases fix the
// choice between receivers, the length limit, matching across feeds and calls back into the framer
// during delivery. A last test runs random streams to show that packets and pending bytes stay
// within the limit.
const QByteArray ConfigReply = "2000,2502,0800,0000,0000,03FF,0000,0100,0200,0300,0040\r";

struct FramingCase {
    const char *name;
    std::vector<Receiver> enabled;
    // Each chunk is one call of feed(), so the places where they are split matter to the case.
    std::vector<QByteArray> chunks;
    std::vector<Delivery> expected;
};

// The framer belongs to the caller, so a partial match left by one call is still there in the
// next.
std::vector<Delivery> run(PacketFramer &framer, const std::vector<QByteArray> &chunks)
{
    std::vector<Delivery> got;
    for (const QByteArray &chunk : chunks)
        framer.feed(chunk, [&](Receiver r, const QByteArray &text) { got.emplace_back(r, text); });
    return got;
}

class Framing : public ::testing::TestWithParam<FramingCase> {};

TEST_P(Framing, DeliversExpectedPackets)
{
    PacketFramer framer;
    for (Receiver r : GetParam().enabled)
        framer.enable(r);
    EXPECT_EQ(run(framer, GetParam().chunks), GetParam().expected);
}

// A start pattern slides along the stream: in "ab,cd0020,x" the first comma has only two bytes
// before it, so the packet begins at 0020. The receiver whose pattern is complete first wins; a
// single wildcard is done at byte one, four wildcards and a comma at byte five. On the same byte
// the order is CmdResponsePkt, DataPkt, CalDataPkt. A carriage return within the start does not
// end the packet. MaxPacket includes the final one: MaxPacket - 1 bytes plus the return pass,
// while MaxPacket bytes without one are dropped.
INSTANTIATE_TEST_SUITE_P(
    PacketFramer, Framing,
    ::testing::Values(
        FramingCase{"ConfigReply", {Receiver::ConfigStringPkt}, {ConfigReply}, {{Receiver::ConfigStringPkt, ConfigReply}}},
        FramingCase{"StrayLineFeedBeforeConfigReply", {Receiver::ConfigStringPkt}, {"\n" + ConfigReply},
                    {{Receiver::ConfigStringPkt, ConfigReply}}},
        FramingCase{"ConfigReplyAfterShortFields", {Receiver::ConfigStringPkt}, {"ab,cd0020,x\r"},
                    {{Receiver::ConfigStringPkt, "0020,x\r"}}},
        FramingCase{"CommaRunMatchesAsWildcards", {Receiver::ConfigStringPkt}, {",,,,,abc\r"},
                    {{Receiver::ConfigStringPkt, ",,,,,abc\r"}}},
        FramingCase{"ConfigReplySplitAcrossChunks", {Receiver::ConfigStringPkt}, {"\n20", "00,25", "02\r"},
                    {{Receiver::ConfigStringPkt, "2000,2502\r"}}},
        FramingCase{"CarriageReturnInsideStartIsNotTheEnd", {Receiver::ConfigStringPkt}, {"\r\r\r\r,z\r"},
                    {{Receiver::ConfigStringPkt, "\r\r\r\r,z\r"}}},
        FramingCase{"WildcardTakesFirstByteWhateverItIs", {Receiver::IDPkt}, {QByteArray("\0ab\r", 4)},
                    {{Receiver::IDPkt, QByteArray("\0ab\r", 4)}}},
        FramingCase{"ErrorReplyDeliveredExactly", {Receiver::IDPkt}, {"\rWhat?\r"}, {{Receiver::IDPkt, "\rWhat?\r"}}},
        FramingCase{"BareCarriageReturnNeedsAnother", {Receiver::DataPkt}, {"\r", "\r"}, {{Receiver::DataPkt, "\r\r"}}},
        FramingCase{"NoCarriageReturnNoPacket", {Receiver::CmdResponsePkt}, {"+0123 0456"}, {}},
        FramingCase{"NoReceiverEnabledDropsEverything", {}, {ConfigReply, "\rWhat?\r"}, {}},
        FramingCase{"BytesAfterPacketInSameFeedDropped", {Receiver::IDPkt, Receiver::DataPkt}, {"a\rb\r", "c\r"},
                    {{Receiver::IDPkt, "a\r"}, {Receiver::DataPkt, "c\r"}}},
        FramingCase{"ReceiverDisablesItselfAfterDelivery", {Receiver::CalDataPkt}, {"one\r", "two\r"},
                    {{Receiver::CalDataPkt, "one\r"}}},
        FramingCase{"WildcardReceiverBeatsConfigReceiver", {Receiver::ConfigStringPkt, Receiver::IDPkt}, {ConfigReply},
                    {{Receiver::IDPkt, ConfigReply}}},
        FramingCase{"TieGoesToEarlierCreated", {Receiver::CalDataPkt, Receiver::DataPkt, Receiver::CmdResponsePkt},
                    {"x\r"}, {{Receiver::CmdResponsePkt, "x\r"}}},
        FramingCase{"TieBetweenDataAndCalData", {Receiver::CalDataPkt, Receiver::DataPkt}, {"x\r"},
                    {{Receiver::DataPkt, "x\r"}}},
        FramingCase{"LongestPacketDelivered", {Receiver::IDPkt},
                    {QByteArray(PacketFramer::MaxPacket - 1, 'x') + '\r'},
                    {{Receiver::IDPkt, QByteArray(PacketFramer::MaxPacket - 1, 'x') + '\r'}}},
        FramingCase{"OverlongPacketDroppedAndMatchingRestarts", {Receiver::IDPkt},
                    {QByteArray(PacketFramer::MaxPacket, 'x'), "ab\r"}, {{Receiver::IDPkt, "ab\r"}}},
        // The limit counts across feeds, and the rest of the feed that
        // crosses it is framed anew.
        FramingCase{"LongestPacketInPieces", {Receiver::IDPkt},
                    {QByteArray(3000, 'x'), QByteArray(PacketFramer::MaxPacket - 3001, 'x') + '\r'},
                    {{Receiver::IDPkt, QByteArray(PacketFramer::MaxPacket - 1, 'x') + '\r'}}},
        FramingCase{"OverlongPacketInPiecesDroppedWithinTheFeed", {Receiver::IDPkt},
                    {QByteArray(3000, 'x'), QByteArray(PacketFramer::MaxPacket - 3000, 'x') + "ab\r"},
                    {{Receiver::IDPkt, "ab\r"}}}),
    [](const auto &info) { return std::string(info.param.name); });

struct StartCase {
    const char *label;
    const char *start;
    // The bytes collected so far. A candidate shorter than the start matches if it agrees up to
    // its own length; a longer one does not match.
    const char *candidate;
    bool matches;
};

class StartMatching : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartMatching, ComparesWildcardsAndCase)
{
    EXPECT_EQ(PacketFramer::startMatches(GetParam().start, GetParam().candidate), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(PacketFramer, StartMatching,
                         ::testing::Values(StartCase{"FourAnyThenComma", "????,", "abcd,", true},
                                           StartCase{"PartialMatch", "????,", "ab", true},
                                           StartCase{"NoCommaAtFive", "????,", "abcde", false},
                                           StartCase{"LongerThanTheStart", "????,", "abcd,x", false},
                                           StartCase{"CaseIgnored", "Ver?", "vER9", true},
                                           StartCase{"OtherLetter", "Ver?", "VeS", false},
                                           StartCase{"LettersAndComma", "ab,", "AB,", true},
                                           StartCase{"WildcardTakesCarriageReturn", "?", "\r", true}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(PacketFramer, EnablingClearsAPartialMatch)
{
    PacketFramer framer;
    framer.enable(Receiver::ConfigStringPkt);
    EXPECT_TRUE(run(framer, {"12"}).empty());
    // Enabling a receiver that is already enabled is no empty step: it throws away the "12"
    // collected so far.
    framer.enable(Receiver::ConfigStringPkt);
    // Without the reset "12" + "34," would complete the start string.
    EXPECT_EQ(run(framer, {"34,5\r", "9876,5\r"}), (std::vector<Delivery>{{Receiver::ConfigStringPkt, "9876,5\r"}}));
}

TEST(PacketFramer, ReceiverEnabledLateTiesOnSameByte)
{
    PacketFramer framer;
    framer.enable(Receiver::ConfigStringPkt);
    EXPECT_TRUE(run(framer, {"abcd"}).empty());
    framer.enable(Receiver::IDPkt);
    // The comma is the fifth byte for one receiver and the first for the other, so both starts are
    // complete at once. The tie goes to ConfigStringPkt, and its packet includes the "abcd" from
    // the earlier feed.
    EXPECT_EQ(run(framer, {",ef\r"}), (std::vector<Delivery>{{Receiver::ConfigStringPkt, "abcd,ef\r"}}));
}

TEST(PacketFramer, DeliverMayReenterWithNestedFeed)
{
    PacketFramer framer;
    framer.enable(Receiver::IDPkt);
    std::vector<Delivery> got;
    // Declared before it is assigned, so that the lambda can pass itself to the nested feed.
    PacketFramer::Deliver deliver;
    deliver = [&](Receiver r, const QByteArray &text) {
        got.emplace_back(r, text);
        // Only the first delivery nests; without this check the nested packet would start another
        // round.
        if (got.size() == 1) {
            // The receiver is already off when its packet is handed over, so the callback may
            // enable receivers without having that undone afterwards.
            EXPECT_FALSE(framer.isEnabled(Receiver::IDPkt));
            framer.enable(Receiver::DataPkt);
            framer.feed("nested\r", deliver);
        }
    };
    // The rest of this feed is dropped even though the callback enabled another receiver
    // meanwhile. The pending size of 0 below shows that none of it reached DataPkt.
    framer.feed("outer\rdropped\r", deliver);
    EXPECT_EQ(got, (std::vector<Delivery>{{Receiver::IDPkt, "outer\r"}, {Receiver::DataPkt, "nested\r"}}));
    EXPECT_EQ(framer.pendingSize(Receiver::DataPkt), 0);
}

TEST(PacketFramer, RandomStreamsStayBounded)
{
    // A fixed seed, used without a library distribution, gives the same streams on each run and
    // platform, so a failure can be repeated.
    std::mt19937 rng(20240611);
    // Single bytes that matter to the patterns, mixed with long runs that carry a packet towards
    // the limit. The zero byte needs the sized constructor, as a string literal would end at it.
    const std::vector<QByteArray> fragments = {
        QByteArray(1, '\0'), QByteArray(1, '\xFF'), "\r", "\n", "????", "00", ",", "20,", "What?",
        QByteArray(100 * 1024, 'L'), QByteArray(3000, '\0'),
    };
    PacketFramer framer;
    for (int round = 0; round < 2000; ++round) {
        for (Receiver r : AllReceivers) {
            // A receiver is enabled in about a third of the rounds, which may also reset a match
            // in progress, and disabled in about two of fifteen.
            if (rng() % 3 == 0)
                framer.enable(r);
            else if (rng() % 5 == 0)
                framer.disable(r);
        }
        QByteArray chunk;
        // Zero pieces are possible, so empty feeds are covered as well.
        const int pieces = int(rng() % 6);
        for (int i = 0; i < pieces; ++i) {
            if (rng() % 2)
                chunk += fragments[rng() % fragments.size()];
            else
                chunk += char(rng() % 256);
        }
        framer.feed(chunk, [&](Receiver, const QByteArray &text) {
            ASSERT_LE(text.size(), PacketFramer::MaxPacket);
            ASSERT_TRUE(text.endsWith('\r'));
        });
        // Checked after each feed and for disabled receivers too, so the bound holds between
        // packets and not just on delivery.
        for (Receiver r : AllReceivers)
            ASSERT_LE(framer.pendingSize(r), PacketFramer::MaxPacket);
    }
}

} // namespace
