// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <array>
#include <bitset>
#include <initializer_list>

/// One end's side of Telnet option negotiation: which options it enables
/// itself (WILL) and which it asks of the peer (DO), and the answers it owes
/// to the peer's requests, so that neither end loops (each request is
/// answered only when it changes something; an option this end does not
/// support is refused once).
///
/// The peer cannot make it answer without end: after MaxAnswers answers it
/// stops answering, and the connection is the caller's to judge.
class TelnetNegotiation
{
public:
    static constexpr int MaxAnswers = 1024;

    /// ours: options this end enables on its side; theirs: the options it
    /// wants the peer to enable.
    TelnetNegotiation(std::initializer_list<uchar> ours, std::initializer_list<uchar> theirs);

    /// The requests that open the negotiation: WILL for each of ours, DO for
    /// each of theirs.
    QByteArray start();
    /// The answer owed to the peer's verb (WILL, WONT, DO, DONT) for option;
    /// empty when none is owed.
    QByteArray receive(uchar verb, uchar option);

    bool isEnabledHere(uchar option) const { return m_here[option] == State::Yes; }
    bool isEnabledThere(uchar option) const { return m_there[option] == State::Yes; }
    /// The peer refused to let this end enable option, or to enable it itself.
    bool isRefusedHere(uchar option) const { return m_refusedHere[option]; }
    bool isRefusedThere(uchar option) const { return m_refusedThere[option]; }
    /// The answers given so far.
    int answers() const { return m_answers; }

private:
    enum class State : uchar { No, Yes, Asked };

    QByteArray answer(uchar verb, uchar option);

    std::bitset<256> m_ours;
    std::bitset<256> m_theirs;
    std::array<State, 256> m_here{};
    std::array<State, 256> m_there{};
    std::bitset<256> m_refusedHere;
    std::bitset<256> m_refusedThere;
    /// Unsupported options already refused, per direction.
    std::bitset<256> m_declinedHere;
    std::bitset<256> m_declinedThere;
    int m_answers = 0;
};
