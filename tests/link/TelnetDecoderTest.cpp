// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinters.h"
#include "Telnet.h"
#include "TelnetDecoder.h"

#include <gtest/gtest.h>

namespace {

/// What the decoder told, as text: "WILL 44", "SB 44 65 66".
class RecordedCommands : public TelnetDecoder::Handler
{
public:
    void option(uchar verb, uchar option) override
    {
        // DONT is the fallback of this chain, so a verb outside the four would also be recorded as
        // DONT.
        const char *name = verb == Telnet::WILL ? "WILL" : verb == Telnet::WONT ? "WONT" : verb == Telnet::DO ? "DO" : "DONT";
        told << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(option);
    }
    void subnegotiation(uchar option, QByteArrayView payload) override
    {
        QString text = QStringLiteral("SB %1").arg(option);
        // The cast to uchar keeps bytes above 127 readable where char is signed: 255 is written as
        // 255, not as -1.
        for (const char c : payload)
            text += QStringLiteral(" %1").arg(uchar(c));
        told << text;
    }
    QStringList told;
};

// Takes int values so that bytes above 127 can be listed without a cast at each one.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out += char(v);
    return out;
}

constexpr int IAC = 255;

struct DecodeCase {
    const char *label;
    QByteArray input;
    QByteArray data;
    QStringList told;
    quint64 dropped;
};

std::ostream &operator<<(std::ostream &os, const DecodeCase &c)
{
    return os << c.label;
}

// One payload byte over the limit, with a proper end. The decoder must drop the whole
// subnegotiation, count it once, and still treat what follows as data.
const QByteArray TooLong = bytes({IAC, 250, 44}) + QByteArray(TelnetDecoder::MaxSubnegotiation + 1, 'x')
    + bytes({IAC, 240});

// Inside a subnegotiation a doubled 255 is one payload byte, so 1 255 255 255 240 yields the
// payload 1 255 and then the end. Where another command cuts a subnegotiation short, the
// unfinished payload is dropped and counted, yet the command itself is still told, as DO 3 is
// here.
const DecodeCase DecodeCases[] = {
    {"PlainData", "V\r2410", "V\r2410", {}, 0},
    {"DoubledFfIsOneFf", bytes({'a', IAC, IAC, 'b'}), bytes({'a', IAC, 'b'}), {}, 0},
    {"OptionsBetweenData", bytes({'a', IAC, 251, 0, 'b', IAC, 254, 3}), "ab", {"WILL 0", "DONT 3"}, 0},
    {"Subnegotiation", bytes({IAC, 250, 44, 101, 0, 0, 75, 0, IAC, 240, 'z'}), "z", {"SB 44 101 0 0 75 0"}, 0},
    {"FfInsideSubnegotiation", bytes({IAC, 250, 44, 1, IAC, IAC, IAC, 240}), "", {"SB 44 1 255"}, 0},
    {"NopAndGoAheadIgnored", bytes({IAC, 241, 'a', IAC, 249, 'b'}), "ab", {}, 0},
    {"OverlongSubnegotiationDropped", TooLong + "ok", "ok", {}, 1},
    {"CommandInsideSubnegotiationEndsIt", bytes({IAC, 250, 44, 1, 2, IAC, 253, 3, 'k'}), "k", {"DO 3"}, 1},
    {"StraySeIgnored", bytes({IAC, 240, 'q'}), "q", {}, 0},
};

class TelnetDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TelnetDecode, SplitsDataFromCommandsInOnePieceOrByteByByte)
{
    const DecodeCase &c = GetParam();
    // Feeding single bytes proves that the decoder keeps its state between calls, since a command
    // may be split anywhere. Decoder, handler and data are new for each pass, so the drop count
    // does not add up over both.
    for (const bool byteByByte : {false, true}) {
        TelnetDecoder decoder;
        RecordedCommands handler;
        QByteArray data;
        if (byteByByte) {
            for (const char b : c.input)
                decoder.decode(QByteArrayView(&b, 1), data, handler);
        } else {
            decoder.decode(c.input, data, handler);
        }
        EXPECT_EQ(data, c.data) << (byteByByte ? "byte by byte" : "in one piece");
        EXPECT_EQ(handler.told, c.told) << (byteByByte ? "byte by byte" : "in one piece");
        EXPECT_EQ(decoder.droppedSubnegotiations(), c.dropped);
    }
}

INSTANTIATE_TEST_SUITE_P(Telnet, TelnetDecode, ::testing::ValuesIn(DecodeCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(TelnetEncode, DoublesEveryFfOfDataAndPayload)
{
    EXPECT_EQ(Telnet::escaped(bytes({1, IAC, 2, IAC, IAC})), bytes({1, IAC, IAC, 2, IAC, IAC, IAC, IAC}));
    EXPECT_EQ(Telnet::command(Telnet::DO, Telnet::ComPort), bytes({IAC, 253, 44}));
    // Only the 255 within the payload is doubled; those that introduce the start and the end stay
    // single.
    EXPECT_EQ(Telnet::subnegotiation(Telnet::ComPort, bytes({12, IAC})), bytes({IAC, 250, 44, 12, IAC, IAC, IAC, 240}));
}

TEST(TelnetDecodeRoundTrip, EscapedDataComesBackAsItWas)
{
    // Every byte value once. Doubling the sequence below puts a 255 in the middle, followed by 0,
    // and another at the very end, where no later byte helps the decoder.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    TelnetDecoder decoder;
    RecordedCommands handler;
    QByteArray data;
    decoder.decode(Telnet::escaped(all + all), data, handler);
    EXPECT_EQ(data, all + all);
    EXPECT_TRUE(handler.told.isEmpty());
}

} // namespace
