// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Receiver.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

/// Which free room in the output buffer lets a guarded command go out.
enum class TransactGuard {
    None,
    MoreThanOneFree, ///< the identity query
    AtLeastOneFree,  ///< the live polls
};

/// One command and the receiver that takes its reply.
struct ExchangeRequest {
    /// How long a sensor may take to answer.
    static constexpr std::chrono::milliseconds DefaultTimeout{2000};

    /// Sent unchanged, then the terminator; empty sends the terminator alone.
    QByteArray command;
    Receiver receiver = Receiver::CmdResponsePkt;
    /// The link's reply time-out when empty.
    std::optional<std::chrono::milliseconds> timeout;
    /// Discard whatever is waiting in both buffers first (the identity query).
    bool flush = false;
    /// A guarded command that does not fit goes unsent; the wait still runs
    /// to its time-out.
    TransactGuard guard = TransactGuard::None;
    /// A reply this refuses does not count: the exchange goes on waiting to
    /// its time-out, since the receiver has taken its one packet. Every
    /// reply counts when empty.
    std::function<bool(const QByteArray &)> accept;
};

/// How an exchange ended. A port that fails raises LinkError instead.
struct ExchangeResult {
    enum class Status {
        Reply,     ///< the receiver delivered a reply that counts
        TimedOut,  ///< nothing that counts within the time-out
        Cancelled, ///< the asker was cancelled while waiting
    };

    Status status = Status::TimedOut;
    /// The reply as delivered: start through carriage return.
    QByteArray reply;
    /// The last reply that was delivered but did not count.
    QByteArray refused;

    bool arrived() const { return status == Status::Reply; }
    bool timedOut() const { return status == Status::TimedOut; }
    bool cancelled() const { return status == Status::Cancelled; }
    /// The reply as text, one character a byte, so fixed positions stay put.
    QString text() const { return QString::fromLatin1(reply); }
};
