// SPDX-License-Identifier: GPL-3.0-or-later
#include "TelnetNegotiation.h"

#include "Telnet.h"

#include <utility>

// Keeps a No, Asked or Yes state for each option in each direction and turns an incoming verb into
// at most one reply. start() marks what it requests as Asked, so the peer's agreement moves the
// option to Yes in silence, while the same verb met in state No is answered. Replies from
// receive() pass through answer(), which counts them; the requests of start() are not counted.
TelnetNegotiation::TelnetNegotiation(std::initializer_list<uchar> ours, std::initializer_list<uchar> theirs)
{
    for (const uchar o : ours)
        m_ours.set(o);
    for (const uchar o : theirs)
        m_theirs.set(o);
}

QByteArray TelnetNegotiation::start()
{
    QByteArray out;
    for (int o = 0; o < 256; ++o) {
        if (m_ours[o] && m_here[o] == State::No) {
            m_here[o] = State::Asked;
            out += Telnet::command(Telnet::WILL, uchar(o));
        }
        if (m_theirs[o] && m_there[o] == State::No) {
            m_there[o] = State::Asked;
            out += Telnet::command(Telnet::DO, uchar(o));
        }
    }
    return out;
}

QByteArray TelnetNegotiation::answer(uchar verb, uchar option)
{
    // At the limit only the reply is withheld: receive() has already updated its state by the time
    // it calls this.
    if (m_answers >= MaxAnswers)
        return {};
    ++m_answers;
    return Telnet::command(verb, option);
}

QByteArray TelnetNegotiation::receive(uchar verb, uchar option)
{
    switch (verb) {
    case Telnet::WILL: {
        State &there = m_there[option];
        if (m_theirs[option]) {
            // Asked means a DO is already out and this WILL is its reply, so answering would
            // repeat it. A second WILL finds Yes and is silent too.
            const State before = std::exchange(there, State::Yes);
            return before == State::No ? answer(Telnet::DO, option) : QByteArray();
        }
        if (m_declinedThere[option])
            return {};
        m_declinedThere.set(option);
        return answer(Telnet::DONT, option);
    }
    case Telnet::WONT: {
        State &there = m_there[option];
        // A WONT after Asked is a refusal to record, not to answer. The state is No again, so
        // another start() would ask once more.
        const State before = std::exchange(there, State::No);
        if (before == State::Asked)
            m_refusedThere.set(option);
        return before == State::Yes ? answer(Telnet::DONT, option) : QByteArray();
    }
    case Telnet::DO: {
        State &here = m_here[option];
        if (m_ours[option]) {
            const State before = std::exchange(here, State::Yes);
            return before == State::No ? answer(Telnet::WILL, option) : QByteArray();
        }
        if (m_declinedHere[option])
            return {};
        m_declinedHere.set(option);
        return answer(Telnet::WONT, option);
    }
    case Telnet::DONT: {
        State &here = m_here[option];
        const State before = std::exchange(here, State::No);
        if (before == State::Asked)
            m_refusedHere.set(option);
        return before == State::Yes ? answer(Telnet::WONT, option) : QByteArray();
    }
    default:
        return {};
    }
}
