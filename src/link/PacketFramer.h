// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Receiver.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <functional>

/// Cuts packets out of the received byte stream for the five receivers.
/// Plain code: bytes in, (receiver, text) out.
///
/// A receiver matches its start string ('?' matches any byte, other
/// characters case-insensitively), restarting one byte after the first byte
/// of a failed partial match; it then collects up to the first carriage
/// return, delivers start-through-CR and disables itself. Bytes that no
/// enabled receiver takes are dropped, and so are the bytes after a
/// delivered packet in the same feed. A packet that reaches MaxPacket bytes
/// without a carriage return is dropped and matching starts afresh.
class PacketFramer
{
public:
    static constexpr int MaxPacket = 4096;

    using Deliver = std::function<void(Receiver, const QByteArray &)>;

    PacketFramer();

    /// Enabling resets the receiver's matcher.
    void enable(Receiver r);
    void disable(Receiver r);
    bool isEnabled(Receiver r) const;

    static QByteArray startString(Receiver r);

    /// True when candidate matches the first candidate.size() characters of
    /// start: '?' takes any byte, letters compare without regard to case.
    static bool startMatches(QByteArrayView start, QByteArrayView candidate);

    /// Examines the bytes; calls deliver for at most one packet, after which
    /// the rest of bytes is discarded. The framer's state is settled before
    /// deliver runs, so deliver may enable receivers and feed further bytes.
    void feed(QByteArrayView bytes, const Deliver &deliver);

    /// Bytes held for the receiver (partial start match or packet so far);
    /// never more than MaxPacket.
    int pendingSize(Receiver r) const;

private:
    struct Matcher {
        QByteArray start;
        bool enabled = false;
        QByteArray pending; ///< bytes of the current partial start match or packet
        bool collecting = false;
    };

    /// Advances a matcher that is still looking for its start string;
    /// true when the start string has just completed.
    static bool advanceStart(Matcher &m, char byte);
    void reset(Matcher &m);

    std::array<Matcher, ReceiverCount> m_matchers;
    /// The receiver that has taken the packet now being collected, if any.
    int m_collector = -1;
};
