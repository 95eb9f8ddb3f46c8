// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Exchange.h"
#include "PacketFramer.h"
#include "Receiver.h"
#include "StopToken.h"
#include "Wakeup.h"

#include <QCoroTask>

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class SerialPort;

struct TransactOptions {
    bool flush = false;
    TransactGuard guard = TransactGuard::None;
    /// A page loop's own reason to stop waiting (GraphRunning cleared, HealthStop set).
    std::function<bool()> extraStop;
};

/// Flags shared by the link and its users; plain booleans read and written on
/// the user-interface thread only.
struct LinkFlags {
    std::array<bool, ReceiverCount> PacketArrived{};
    bool TimeoutFired = false;
    bool DelayElapsed = false;
    bool CommsFailed = false;
    bool WatchdogProbe = false;
};

/// The application's one channel to the sensor: the port, the five packet
/// receivers, the timers Timeout, Dl1 and CheckTimer, and the waits.
///
/// Waits (delay, awaitPacket, transact) block on the event queue and deliver
/// timer, packet and user-interface events while they wait, so handlers and
/// further waits nest inside them. Dl1 and Timeout are single shared timers:
/// a nested delay ends every enclosing one, and transactions must not nest.
class SensorLink : public QObject
{
    Q_OBJECT

public:
    static constexpr int TimeoutMs = 2000;
    static constexpr int CheckIntervalMs = 1000;

    using StopCondition = std::function<bool()>;
    using Guard = TransactGuard;
    using Options = TransactOptions;

    explicit SensorLink(QObject *parent = nullptr);
    ~SensorLink() override;

    /// Takes ownership of the port backend; the previous one is deleted.
    void setPort(std::unique_ptr<SerialPort> port);
    SerialPort &port() const;
    bool hasPort() const { return m_port != nullptr; }

    LinkFlags &flags() { return m_flags; }
    const LinkFlags &flags() const { return m_flags; }
    bool &packetArrived(Receiver r) { return m_flags.PacketArrived[indexOf(r)]; }

    void enable(Receiver r);
    void disable(Receiver r);
    bool isEnabled(Receiver r) const;

    /// Queues text on the port unchanged; throws LinkError like the port.
    void send(QByteArrayView text);
    /// Queues one byte; throws LinkError like the port.
    void sendChar(char c);
    /// The carriage return that ends every command; nothing when the output buffer is full.
    void sendTerminator();

    /// Waits ms milliseconds on the shared timer Dl1, processing events.
    void delay(int ms);
    /// Lets events run for ms milliseconds on a timer of its own, leaving
    /// Dl1 and every enclosing delay alone: a loop pass that sent nothing
    /// gives way with it instead of spinning.
    void idle(int ms);
    /// Waits until the receiver delivered, Timeout fired or extraStop holds.
    void awaitPacket(Receiver r, const StopCondition &extraStop = {});
    /// One command transaction; the outcome is packetArrived(r) and CommsFailed.
    /// A put that fails (port closed, no room) disables the receiver and throws.
    void transact(Receiver r, QByteArrayView command, const Options &options = {});
    /// True while a transaction waits for its reply. Timeout is one shared
    /// timer, so nothing may start another transaction then.
    bool transactionOpen() const { return m_openTransactions > 0; }


    // --- Exchanges: each awaited by the one who asked ------------------------

    /// The wire for one user at a time: exchanges and the watchdog's probes.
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

    /// Waits its turn for the wire; an empty claim when cancelled meanwhile.
    QCoro::Task<WireClaim> claimWire(StopToken stop = {});
    bool isWireClaimed() const { return m_wireClaimed; }

    /// One command transaction on a receiver of its own: arms the receiver,
    /// sends, and waits for the reply, the time-out or a cancel, whichever
    /// comes first. A time-out sets CommsFailed. A put that fails raises
    /// LinkError, the receiver disarmed. Waits for the wire first.
    QCoro::Task<ExchangeResult> exchange(ExchangeRequest request, StopToken stop = {});

    QTimer &timeoutTimer() { return m_timeout; }
    QTimer &delayTimer() { return m_dl1; }
    QTimer &checkTimer() { return m_checkTimer; }
    /// One watchdog check CheckIntervalMs after this call.
    void startCheckTimer();
    void stopCheckTimer();

    /// Feeds bytes to the receivers as if they had arrived on the port.
    void feed(QByteArrayView bytes);

signals:
    /// A receiver delivered: text runs from its start match through the
    /// carriage return. PacketArrived is set once the connected handlers return.
    void packetReceived(Receiver receiver, const QByteArray &text);
    /// CheckTimer expired: time for one watchdog check.
    void checkTimerExpired();
    /// The port failed while open (device vanished).
    void portFailed(const QString &message);

private:
    void onTimeout();
    void onDelayElapsed();
    bool guardAllowsSend(Guard guard) const;
    void waitUntil(const std::function<bool()> &done);

    void deliver(Receiver r, const QByteArray &text);
    void handOverWire();

    std::unique_ptr<SerialPort> m_port;
    std::array<Listening *, ReceiverCount> m_listening{};
    bool m_wireClaimed = false;
    std::deque<std::shared_ptr<Wakeup>> m_wireQueue;
    PacketFramer m_framer;
    LinkFlags m_flags;
    QTimer m_timeout;
    QTimer m_dl1;
    QTimer m_checkTimer;
    int m_openTransactions = 0;
};
