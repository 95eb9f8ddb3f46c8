// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinters.h"
#include "Telnet.h"
#include "TelnetNegotiation.h"

#include <gtest/gtest.h>

namespace {

// Checks the client's side of option negotiation by feeding it the peer's verbs one at a time and
// comparing the bytes it owes in return. The client made here offers three options for itself and
// asks for two of the peer, ComPort being ours alone. start() comes before any receive(), because
// a peer's verb that merely answers our request needs no answer, while an unasked one does.
TelnetNegotiation client()
{
    return TelnetNegotiation({Telnet::Binary, Telnet::SuppressGoAhead, Telnet::ComPort},
                             {Telnet::Binary, Telnet::SuppressGoAhead});
}

struct Step {
    uchar verb;
    uchar option;
    /// The answer owed: empty, or the verb of the answer.
    int answer;
};

// The four flags are the state after the last step. "Here" is the client's own side, changed by DO
// and DONT; "there" is the peer's, changed by WILL and WONT.
struct NegotiationCase {
    const char *label;
    std::vector<Step> steps;
    bool comPortHere;
    bool binaryThere;
    bool comPortRefused;
    bool binaryRefused;
};

std::ostream &operator<<(std::ostream &os, const NegotiationCase &c)
{
    return os << c.label;
}

// Zero is none of the four verbs, so it can mark a step that owes no answer.
constexpr int None = 0;
// In neither of client()'s lists, so it serves as the unsupported option.
constexpr uchar Echo = 1;

// In the last case the first DO agrees to our offer and owes nothing. DONT then changes an enabled
// option and is acknowledged with WONT, and the new DO is a fresh request, answered with WILL. An
// option that was once enabled and then disabled does not count as refused.
const NegotiationCase NegotiationCases[] = {
    {"ServerAgreesToAll",
     {{Telnet::DO, Telnet::ComPort, None}, {Telnet::DO, Telnet::Binary, None}, {Telnet::WILL, Telnet::Binary, None}},
     true, true, false, false},
    {"ServerAsksFirstAfterOurRequest", {{Telnet::WILL, Telnet::Binary, None}, {Telnet::WILL, Telnet::Binary, None}},
     false, true, false, false},
    {"UnsupportedOptionRefusedOnce",
     {{Telnet::WILL, Echo, Telnet::DONT}, {Telnet::WILL, Echo, None}, {Telnet::DO, Echo, Telnet::WONT},
      {Telnet::DO, Echo, None}},
     false, false, false, false},
    {"ServerRefusesComPort", {{Telnet::DONT, Telnet::ComPort, None}}, false, false, true, false},
    {"ServerRefusesBinary", {{Telnet::WONT, Telnet::Binary, None}}, false, false, false, true},
    {"EnabledThenDisabledIsAcknowledged",
     {{Telnet::DO, Telnet::ComPort, None}, {Telnet::DONT, Telnet::ComPort, Telnet::WONT},
      {Telnet::DO, Telnet::ComPort, Telnet::WILL}},
     true, false, false, false},
};

class TelnetNegotiate : public ::testing::TestWithParam<NegotiationCase> {};

TEST_P(TelnetNegotiate, AnswersOnlyWhatChangesAndRemembersRefusals)
{
    const NegotiationCase &c = GetParam();
    TelnetNegotiation n = client();
    n.start();
    for (const Step &step : c.steps) {
        const QByteArray answer = n.receive(step.verb, step.option);
        EXPECT_EQ(answer, step.answer == None ? QByteArray() : Telnet::command(uchar(step.answer), step.option))
            << "after verb " << int(step.verb) << " option " << int(step.option);
    }
    EXPECT_EQ(n.isEnabledHere(Telnet::ComPort), c.comPortHere);
    EXPECT_EQ(n.isEnabledThere(Telnet::Binary), c.binaryThere);
    EXPECT_EQ(n.isRefusedHere(Telnet::ComPort), c.comPortRefused);
    EXPECT_EQ(n.isRefusedThere(Telnet::Binary), c.binaryRefused);
}

INSTANTIATE_TEST_SUITE_P(Telnet, TelnetNegotiate, ::testing::ValuesIn(NegotiationCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(TelnetNegotiationStart, OffersOursAndAsksForTheirs)
{
    TelnetNegotiation n = client();
    // Options go in list order, with WILL before DO where both sides are wanted. ComPort gets no
    // DO, as it is not asked of the peer.
    EXPECT_EQ(n.start(), Telnet::command(Telnet::WILL, Telnet::Binary) + Telnet::command(Telnet::DO, Telnet::Binary)
                             + Telnet::command(Telnet::WILL, Telnet::SuppressGoAhead)
                             + Telnet::command(Telnet::DO, Telnet::SuppressGoAhead)
                             + Telnet::command(Telnet::WILL, Telnet::ComPort));
    EXPECT_TRUE(n.start().isEmpty()) << "asked once";
}

TEST(TelnetNegotiationFlood, APeerThatTogglesForeverGetsBoundedAnswers)
{
    TelnetNegotiation n = client();
    n.start();
    qsizetype answered = 0;
    // DO and DONT in turn change the state each time, so each would earn an answer; the third call
    // runs through all 256 option numbers as well.
    for (int i = 0; i < 100'000; ++i) {
        answered += n.receive(Telnet::DO, Telnet::SuppressGoAhead).size();
        answered += n.receive(Telnet::DONT, Telnet::SuppressGoAhead).size();
        answered += n.receive(Telnet::DO, uchar(i % 256)).size();
    }
    EXPECT_EQ(n.answers(), TelnetNegotiation::MaxAnswers);
    // An answer is three bytes: 255, verb, option. The bytes of start() are not added in, and the
    // commands it sent do not use up the limit.
    EXPECT_EQ(answered, 3 * TelnetNegotiation::MaxAnswers);
}

} // namespace
