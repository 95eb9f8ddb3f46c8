// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalDataPacket.h"

#include <gtest/gtest.h>

namespace {

// Table test of how a calibration data packet is taken apart. The packet is first cut to its
// leading five characters, and the sign and the magnitude are then read from that cut text, not
// from the packet. A row's expected sign and magnitude must therefore fit its own calText, so all
// three change together when a row is edited.
struct PacketCase {
    const char *label;
    const char *packet;
    const char *calText;
    bool plus;
    // No value means the text after the sign is not a plain four-digit decimal. For "+-005" the
    // rest is "-005", which a general integer parser would take as -5.
    std::optional<quint32> magnitude;
};

class CalDataPacketRead : public ::testing::TestWithParam<PacketCase>
{
};

TEST_P(CalDataPacketRead, KeepsFiveCharactersAndReadsSignAndMagnitude)
{
    const PacketCase &c = GetParam();
    const QString text = CalDataPacket::calText(QString::fromLatin1(c.packet));
    EXPECT_EQ(text, QString::fromLatin1(c.calText));
    EXPECT_EQ(CalDataPacket::isPlus(text), c.plus);
    EXPECT_EQ(CalDataPacket::magnitude(text), c.magnitude);
}

// The label becomes part of the test name, so it must be unique in this list and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Packets, CalDataPacketRead,
    ::testing::Values(PacketCase{"Plus", "+0005\r", "+0005", true, 5u},
                      PacketCase{"Minus", "-0012\r", "-0012", false, 12u},
                      PacketCase{"AnyOtherCharacterIsTheOtherSign", "x9999\r", "x9999", false, 9999u},
                      PacketCase{"RestIgnored", "+0123 extra\r", "+0123", true, 123u},
                      // Not trimmed: a leading line feed takes the sign's place.
                      PacketCase{"NotTrimmed", "\n+0005\r", "\n+000", false, std::nullopt},
                      PacketCase{"ShortPacketKeepsItsCarriageReturn", "+5\r", "+5\r", true, std::nullopt},
                      PacketCase{"NotDecimal", "+00x5\r", "+00x5", true, std::nullopt},
                      PacketCase{"SignedMagnitude", "+-005\r", "+-005", true, std::nullopt},
                      PacketCase{"SpaceInMagnitude", "+ 005\r", "+ 005", true, std::nullopt},
                      PacketCase{"SignOnly", "+", "+", true, std::nullopt},
                      PacketCase{"Empty", "", "", false, std::nullopt}),
    [](const ::testing::TestParamInfo<PacketCase> &info) { return std::string(info.param.label); });

} // namespace
