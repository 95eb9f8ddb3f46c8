// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComPortControl.h"
#include "QtPrinters.h"
#include "Telnet.h"
#include "TelnetDecoder.h"

#include <gtest/gtest.h>

namespace {

// Feeds ComPortControl the payloads a server would send, without any connection, and checks the
// commands it issues and the state it reaches. Each answer goes in through receive(), after which
// the control is settled, refused, suspended or unchanged. The payload's first byte names the
// command, and a server's answer uses the client's code plus 100: {1, ...} sets the speed and
// {101, ...} confirms it.
QByteArray payload(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out += char(v);
    return out;
}

/// The server's confirmations of what was asked, in order.
const QList<QByteArray> Confirmations = {payload({101, 0, 0, 0x4B, 0}), payload({102, 8}), payload({103, 1}),
                                         payload({104, 1}), payload({105, 1})};

/// The sub-negotiations a command sequence carries.
class Subnegotiations : public TelnetDecoder::Handler
{
public:
    void option(uchar, uchar) override {}
    // The payload is only a view into the decoder's bytes, so it is copied before being kept.
    void subnegotiation(uchar option, QByteArrayView p) override
    {
        EXPECT_EQ(option, Telnet::ComPort);
        told << p.toByteArray();
    }
    QList<QByteArray> told;
};

TEST(ComPortControlCommands, SetTheSensorsLineAndAskForNoNotifications)
{
    TelnetDecoder decoder;
    Subnegotiations sent;
    QByteArray data;
    decoder.decode(ComPortControl::settingCommands(), data, sent);
    // No plain data may come out: the whole sequence has to consist of Telnet commands.
    EXPECT_TRUE(data.isEmpty());
    // The speed travels as four bytes, high byte first: 0x4B00 is 19200.
    EXPECT_EQ(sent.told, QList<QByteArray>({payload({1, 0, 0, 0x4B, 0}), payload({2, 8}), payload({3, 1}),
                                            payload({4, 1}), payload({5, 1}), payload({5, 8}), payload({5, 11}),
                                            payload({10, 0}), payload({11, 0})}));
    EXPECT_EQ(ComPortControl::purge(ComPortControl::PurgeReceived),
              Telnet::subnegotiation(Telnet::ComPort, payload({12, 1})));
}

TEST(ComPortControlSettle, SettledOnceEverySettingIsConfirmed)
{
    ComPortControl control;
    // Notifications and the control lines' answers settle nothing.
    control.receive(payload({107, 0x30}));
    control.receive(payload({106, 0x60}));
    // This shares code 105 with the flow control confirmation, so the value has to be looked at
    // too. It must neither settle that setting nor count as a refusal.
    control.receive(payload({105, 8}));
    for (const QByteArray &confirmation : Confirmations) {
        // Checked before each confirmation, so the control may settle only with the fifth.
        EXPECT_FALSE(control.isSettled());
        control.receive(confirmation);
    }
    EXPECT_TRUE(control.isSettled());
    EXPECT_FALSE(control.refusal());
}

struct RefusalCase {
    const char *label;
    QByteArray answer;
    const char *refusal;
};

std::ostream &operator<<(std::ostream &os, const RefusalCase &c)
{
    return os << c.label;
}

// 0x2580 is 9600. A speed answer without its four bytes reads as 0 baud and is refused like a
// wrong value.
const RefusalCase RefusalCases[] = {
    {"Baud", payload({101, 0, 0, 0x25, 0x80}), "the server keeps the line at 9600 baud, not 19200"},
    {"MissingBaud", payload({101}), "the server keeps the line at 0 baud, not 19200"},
    {"DataBits", payload({102, 7}), "the server keeps the line at 7 data bits, not 8"},
    {"Parity", payload({103, 3}), "the server keeps the line at even parity, not none"},
    {"StopBits", payload({104, 2}), "the server keeps the line at stop bit code 2, not 1 stop bit"},
    {"FlowControl", payload({105, 3}), "the server keeps hardware flow control on the line, not none"},
};

class ComPortRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ComPortRefusal, ASettingConfirmedWithAnotherValueIsARefusal)
{
    const RefusalCase &c = GetParam();
    ComPortControl control;
    for (const QByteArray &confirmation : Confirmations) {
        // Swaps in the bad answer for the confirmation with the same code. The other four settings
        // are confirmed, so the refusal can come from this one alone.
        if (confirmation.front() == c.answer.front())
            control.receive(c.answer);
        else
            control.receive(confirmation);
    }
    EXPECT_FALSE(control.isSettled());
    ASSERT_TRUE(control.refusal());
    EXPECT_EQ(*control.refusal(), QString::fromLatin1(c.refusal));
}

INSTANTIATE_TEST_SUITE_P(ComPort, ComPortRefusal, ::testing::ValuesIn(RefusalCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(ComPortControlFlow, TheServerSuspendsAndResumesTheClient)
{
    ComPortControl control;
    // A suspension is independent of settling: it works here before any setting is confirmed.
    control.receive(payload({108}));
    EXPECT_TRUE(control.isSuspended());
    control.receive(payload({109}));
    EXPECT_FALSE(control.isSuspended());
}

} // namespace
