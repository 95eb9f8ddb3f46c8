// SPDX-License-Identifier: GPL-3.0-or-later
#include "PacketFramer.h"

#include <algorithm>

namespace {

constexpr char CarriageReturn = '\r';

char foldCase(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

} // namespace

PacketFramer::PacketFramer()
{
    for (Receiver r : AllReceivers)
        m_matchers[indexOf(r)].start = startString(r);
}

QByteArray PacketFramer::startString(Receiver r)
{
    return r == Receiver::ConfigStringPkt ? QByteArrayLiteral("????,") : QByteArrayLiteral("?");
}

void PacketFramer::reset(Matcher &m)
{
    m.pending.clear();
    m.collecting = false;
}

void PacketFramer::enable(Receiver r)
{
    Matcher &m = m_matchers[indexOf(r)];
    if (m_collector == int(indexOf(r)))
        m_collector = -1;
    reset(m);
    m.enabled = true;
}

void PacketFramer::disable(Receiver r)
{
    Matcher &m = m_matchers[indexOf(r)];
    if (m_collector == int(indexOf(r)))
        m_collector = -1;
    reset(m);
    m.enabled = false;
}

bool PacketFramer::isEnabled(Receiver r) const
{
    return m_matchers[indexOf(r)].enabled;
}

int PacketFramer::pendingSize(Receiver r) const
{
    return int(m_matchers[indexOf(r)].pending.size());
}

bool PacketFramer::startMatches(QByteArrayView start, QByteArrayView candidate)
{
    if (candidate.size() > start.size())
        return false;
    for (qsizetype i = 0; i < candidate.size(); ++i) {
        const char want = start.at(i);
        if (want != '?' && foldCase(want) != foldCase(candidate.at(i)))
            return false;
    }
    return true;
}

bool PacketFramer::advanceStart(Matcher &m, char byte)
{
    m.pending.append(byte);
    // Restarting one byte after the first byte of a failed partial match,
    // again and again, leaves the longest tail that is still a prefix of the
    // start string; the tail is never longer than the start string.
    qsizetype from = 0;
    while (from < m.pending.size()
           && !startMatches(m.start, QByteArrayView(m.pending).sliced(from)))
        ++from;
    if (from > 0)
        m.pending.remove(0, from);
    return !m.pending.isEmpty() && m.pending.size() == m.start.size();
}

void PacketFramer::feed(QByteArrayView bytes, const Deliver &deliver)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (m_collector < 0) {
            const char byte = bytes.at(at++);
            for (std::size_t i = 0; i < m_matchers.size(); ++i) {
                Matcher &m = m_matchers[i];
                if (!m.enabled || !advanceStart(m, byte))
                    continue;
                // First to complete its start string takes the packet; the
                // others lose their partial matches.
                m.collecting = true;
                m_collector = int(i);
                for (std::size_t j = 0; j < m_matchers.size(); ++j) {
                    if (j != i)
                        m_matchers[j].pending.clear();
                }
                break;
            }
            continue;
        }

        // The body up to its carriage return is taken in one piece, not a
        // byte at a time; a line that reaches MaxPacket without one is
        // dropped, since it would otherwise grow without bound.
        Matcher &m = m_matchers[std::size_t(m_collector)];
        const QByteArrayView rest = bytes.sliced(at);
        const qsizetype room = std::max<qsizetype>(MaxPacket - m.pending.size(), 1);
        const qsizetype end = rest.indexOf(CarriageReturn);
        if (end >= 0 && end < room) {
            m.pending.append(rest.first(end + 1));
            const auto receiver = Receiver(m_collector);
            const QByteArray packet = m.pending;
            // Settle the state first: the handler may start the next
            // exchange at once, which enables a receiver and feeds again.
            disable(receiver);
            if (deliver)
                deliver(receiver, packet);
            return;
        }
        const qsizetype taken = std::min(rest.size(), room);
        m.pending.append(rest.first(taken));
        at += taken;
        if (m.pending.size() >= MaxPacket) {
            reset(m);
            m_collector = -1;
        }
    }
}
