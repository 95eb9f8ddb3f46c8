// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Exchange.h"
#include "PacketFramer.h"
#include "Receiver.h"
#include "StopToken.h"
#include "Wakeup.h"

#include <QCoroTask>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class SerialPort;

/// What the link knows of its last exchange.
struct LinkFlags {
    /// The last exchange with the sensor failed: no reply within its
    /// time-out, or a reply its reader refused. Only the link writes it:
    /// an exchange that times out sets it, and the readers tell it through
    /// reportFailure() and clearFailure().
    bool CommsFailed = false;
};

/// The application's one channel to the sensor: the port, the five packet
/// receivers and the exchanges.
///
/// Each exchange is awaited by the one who asked and ends in its reply, its
/// time-out or a cancel, on a time-out of its own; one exchange is on the
/// wire at a time. While an exchange waits, the application's one event
/// loop runs as usual.
class SensorLink : public QObject
{
    Q_OBJECT

public:
    using Guard = TransactGuard;

    explicit SensorLink(QObject *parent = nullptr);
    ~SensorLink() override;

    /// Takes ownership of the port backend; the previous one is deleted.
    void setPort(std::unique_ptr<SerialPort> port);
    SerialPort &port() const;
    bool hasPort() const { return m_port != nullptr; }

    const LinkFlags &flags() const { return m_flags; }
    /// A reader found the reply wanting (the error reply, a malformed
    /// configuration), or nobody answered at all: CommsFailed.
    void reportFailure() { m_flags.CommsFailed = true; }
    /// A new start: detection begins, or a failure has been told.
    void clearFailure() { m_flags.CommsFailed = false; }

    void enable(Receiver r);
    void disable(Receiver r);
    bool isEnabled(Receiver r) const;

    /// The port went away (a device removed, a hang-up) and has not been
    /// opened since: every exchange, send and wait for the wire raises
    /// PortLostError until reopen() succeeds.
    bool isLost() const { return m_lost; }
    /// Opens the port (again after a loss); throws LinkError like the port.
    void reopen();
    /// Closes the port and counts it lost again (the device came back but
    /// nobody answered on it).
    void closeAsLost(const QString &reason);

    // --- Exchanges: each awaited by the one who asked ------------------------

    /// The wire for one user at a time: exchanges, writes and the
    /// watchdog's probes. Nothing reaches the port but through a claim.
    /// Released when the claim goes.
    class WireClaim
    {
    public:
        WireClaim() = default;
        explicit WireClaim(SensorLink *link)
            : m_link(link)
        {
        }
        ~WireClaim() { release(); }
        WireClaim(WireClaim &&other) noexcept
            : m_link(std::exchange(other.m_link, nullptr))
        {
        }
        WireClaim &operator=(WireClaim &&other) noexcept
        {
            if (this != &other) {
                release();
                m_link = std::exchange(other.m_link, nullptr);
            }
            return *this;
        }
        WireClaim(const WireClaim &) = delete;
        WireClaim &operator=(const WireClaim &) = delete;
        explicit operator bool() const { return m_link != nullptr; }
        void release();

        /// Queues text on the port unchanged; throws LinkError like the port.
        void send(QByteArrayView text) const;
        /// The carriage return that ends every command; nothing when the
        /// output buffer is full.
        void sendTerminator() const;
        /// text, then the carriage return.
        void sendLine(QByteArrayView text) const;

    private:
        SensorLink *m_link = nullptr;
    };

    /// A receiver armed for the holder of the wire: enabled now, disabled
    /// when this goes. Keeps the first packet it takes.
    class Listening
    {
    public:
        Listening(SensorLink &link, Receiver receiver);
        ~Listening();
        Listening(const Listening &) = delete;
        Listening &operator=(const Listening &) = delete;

        bool arrived() const { return m_arrived; }
        const QByteArray &packet() const { return m_packet; }
        /// Told when a packet counts, from inside the bytes' examination.
        void setOnArrival(std::function<void()> onArrival) { m_onArrival = std::move(onArrival); }

    private:
        friend class SensorLink;
        SensorLink &m_link;
        Receiver m_receiver;
        bool m_arrived = false;
        QByteArray m_packet;
        /// Asked of each packet the receiver takes; a refusal leaves it unheard.
        std::function<bool(const QByteArray &)> m_accept;
        /// Told when a packet counts.
        std::function<void()> m_onArrival;
    };

    /// The time-out of an exchange that names none: DefaultTimeout, or
    /// shorter where a test's sensor is known to answer at once.
    std::chrono::milliseconds replyTimeout() const { return m_replyTimeout; }
    void setReplyTimeout(std::chrono::milliseconds timeout) { m_replyTimeout = timeout; }

    /// The longest an exchange waits for the line of a port still being set
    /// up (a network port connecting), beyond the port's own bounds.
    static constexpr std::chrono::milliseconds LineWaitLimit{10000};

    /// Waits its turn for the wire; an empty claim when cancelled meanwhile.
    QCoro::Task<WireClaim> claimWire(StopToken stop = {});
    bool isWireClaimed() const { return m_wireClaimed; }

    /// One command transaction on a receiver of its own: arms the receiver,
    /// sends, and waits for the reply, the time-out or a cancel, whichever
    /// comes first. A time-out sets CommsFailed. A put that fails raises
    /// LinkError, the receiver disarmed. Waits for the wire first, then for
    /// the line of a port still being set up, so that the time-out counts
    /// from the command on the line as on a local port; a port that fails
    /// meanwhile raises PortLostError.
    QCoro::Task<ExchangeResult> exchange(ExchangeRequest request, StopToken stop = {});
    /// A command that is never answered (a write): command and carriage
    /// return sent once the wire is free, nothing awaited of the sensor.
    /// False when cancelled before it went; throws LinkError like the port.
    /// Callers name the line and the result before testing it: gcc 12
    /// mishandles a temporary argument of an awaited call in a condition.
    QCoro::Task<bool> write(QByteArray command, StopToken stop = {});

    enum class LineWait { Ready, Cancelled, TimedOut };
    /// Waits until the open port's line is set (at once for a local port).
    /// Raises PortLostError when the port fails meanwhile.
    QCoro::Task<LineWait> waitForLine(StopToken stop = {});


    /// Feeds bytes to the receivers as if they had arrived on the port.
    void feed(QByteArrayView bytes);

signals:
    /// A receiver delivered: text runs from its start match through the
    /// carriage return. For watching the traffic; the reply goes to the
    /// exchange that asked.
    void packetReceived(Receiver receiver, const QByteArray &text);
    /// The port failed while open (device vanished); it is closed by now.
    void portFailed(const QString &message);
    /// The port is open again after a loss.
    void reopened();

private:
    bool guardAllowsSend(Guard guard) const;
    void send(QByteArrayView text);
    void sendTerminator();
    /// The wire at once, when nobody holds it and stop allows; an empty
    /// claim otherwise.
    WireClaim claimWireNow(StopToken stop);
    /// What waitForLine would say without waiting; nothing when it must wait.
    std::optional<LineWait> lineNow(StopToken stop) const;
    /// Starts the waiting exchange's reply limit.
    void armReplyLimit(std::chrono::milliseconds limit);
    void replyLimitReached();

    void deliver(Receiver r, const QByteArray &text);
    void onPortFailed(const QString &message);
    void throwIfLost() const;
    void handOverWire();

    std::unique_ptr<SerialPort> m_port;
    std::array<Listening *, ReceiverCount> m_listening{};
    bool m_wireClaimed = false;
    bool m_lost = false;
    QString m_lostReason;
    /// Told of a loss while an exchange waits.
    std::function<void()> m_onLoss;
    std::chrono::milliseconds m_replyTimeout = ExchangeRequest::DefaultTimeout;
    /// The reply limit of the exchange that holds the wire (one at a time):
    /// one timer for them all, where a timer of each exchange's own would be
    /// made, connected and destroyed at every poll.
    QTimer m_replyTimer;
    Wakeup *m_replyWake = nullptr;
    /// The waiting exchange's limit, and when the timer fires.
    QDeadlineTimer m_replyDeadline;
    QDeadlineTimer m_replyTimerDue;
    std::deque<std::shared_ptr<Wakeup>> m_wireQueue;
    /// Askers whose packet arrived during the feed in hand.
    std::vector<Wakeup> m_settled;
    PacketFramer m_framer;
    LinkFlags m_flags;
};
