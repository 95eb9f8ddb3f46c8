// SPDX-License-Identifier: GPL-3.0-or-later
#include "SensorLink.h"

#include "LinkError.h"
#include "PortLostError.h"
#include "SerialPort.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QVarLengthArray>

namespace {
enum WireReason { WireGranted = 1, WireCancelled };
enum ExchangeReason { Replied = 1, TimedOut, ExchangeCancelled, PortGone, LineSet };
} // namespace

SensorLink::SensorLink(QObject *parent)
    : QObject(parent)
{
    m_replyTimer.setSingleShot(true);
    m_replyTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_replyTimer, &QTimer::timeout, this, &SensorLink::replyLimitReached);
}

SensorLink::~SensorLink() = default;

void SensorLink::setPort(std::unique_ptr<SerialPort> port)
{
    // The old backend is disconnected before the assignment below destroys it, so nothing it emits
    // on its way out reaches this link.
    if (m_port)
        disconnect(m_port.get(), nullptr, this, nullptr);
    m_port = std::move(port);
    if (!m_port)
        return;
    connect(m_port.get(), &SerialPort::bytesReceived, this,
            [this](const QByteArray &bytes) { feed(bytes); });
    connect(m_port.get(), &SerialPort::portFailed, this, &SensorLink::onPortFailed);
}

SerialPort &SensorLink::port() const
{
    if (!m_port)
        throw LinkError(QStringLiteral("No serial port selected"));
    return *m_port;
}

void SensorLink::enable(Receiver r)
{
    m_framer.enable(r);
}

void SensorLink::disable(Receiver r)
{
    m_framer.disable(r);
}

bool SensorLink::isEnabled(Receiver r) const
{
    return m_framer.isEnabled(r);
}

void SensorLink::onPortFailed(const QString &message)
{
    // Set before m_onLoss and the signal run, so whoever they reach finds isLost() true and the
    // reason in place.
    m_lost = true;
    m_lostReason = message;
    if (m_onLoss)
        m_onLoss();
    emit portFailed(message);
}

void SensorLink::throwIfLost() const
{
    if (m_lost)
        throw PortLostError(m_lostReason);
}

void SensorLink::reopen()
{
    // When open() throws, the lines below are skipped and a lost link stays lost, with its reason.
    port().open();
    const bool wasLost = std::exchange(m_lost, false);
    m_lostReason.clear();
    if (wasLost)
        emit reopened();
}

void SensorLink::closeAsLost(const QString &reason)
{
    if (m_port && m_port->isOpen())
        m_port->close();
    m_lost = true;
    m_lostReason = reason;
}

void SensorLink::send(QByteArrayView text)
{
    throwIfLost();
    if (!text.isEmpty())
        port().putString(text);
}

void SensorLink::sendTerminator()
{
    throwIfLost();
    SerialPort &p = port();
    if (p.outBuffFree() >= 1)
        p.putChar('\r');
}

void SensorLink::armReplyLimit(std::chrono::milliseconds limit)
{
    m_replyDeadline = QDeadlineTimer(limit, Qt::PreciseTimer);
    // A timer due before the new limit goes on: registering it anew at
    // every poll would cost more than looking again once a limit's length.
    if (m_replyTimer.isActive() && m_replyTimerDue.deadlineNSecs() <= m_replyDeadline.deadlineNSecs())
        return;
    m_replyTimer.start(limit);
    m_replyTimerDue = m_replyDeadline;
}

void SensorLink::replyLimitReached()
{
    if (!m_replyWake)
        return;
    const qint64 leftNs = m_replyDeadline.remainingTimeNSecs();
    if (leftNs > 0) {
        // Fired for an earlier exchange: the one waiting now has time left.
        m_replyTimer.start(std::chrono::milliseconds((leftNs + 999'999) / 1'000'000));
        m_replyTimerDue = m_replyDeadline;
        return;
    }
    m_replyWake->wakeLater(TimedOut);
}

bool SensorLink::guardAllowsSend(Guard guard) const
{
    switch (guard) {
    case Guard::None:
        return true;
    case Guard::MoreThanOneFree:
        return port().outBuffFree() > 1;
    case Guard::AtLeastOneFree:
        return port().outBuffFree() >= 1;
    }
    return false;
}

void SensorLink::feed(QByteArrayView bytes)
{
    m_framer.feed(bytes, [this](Receiver r, const QByteArray &text) { deliver(r, text); });
    // The asker of a packet goes on now that the bytes have all been seen
    // and told, still inside the delivery that brought them: a trip through
    // the event loop would cost a wake-up for every reply.
    if (m_settled.empty())
        return;
    // Taken out first, as a resumed asker may feed again; the list keeps its
    // room for the next reply.
    QVarLengthArray<Wakeup, 4> settled(m_settled.begin(), m_settled.end());
    m_settled.clear();
    for (Wakeup &asker : settled)
        asker.resume();
}

void SensorLink::deliver(Receiver r, const QByteArray &text)
{
    // Only the first accepted packet is kept. Later ones leave m_packet alone, and they are still
    // emitted below, as refused ones are.
    if (Listening *listening = m_listening[indexOf(r)]; listening && !listening->m_arrived) {
        if (!listening->m_accept || listening->m_accept(text)) {
            listening->m_arrived = true;
            listening->m_packet = text;
            if (listening->m_onArrival)
                listening->m_onArrival();
        }
    }
    emit packetReceived(r, text);
}

// --- Exchanges ---------------------------------------------------------------

void SensorLink::WireClaim::release()
{
    if (SensorLink *link = std::exchange(m_link, nullptr))
        link->handOverWire();
}

void SensorLink::WireClaim::send(QByteArrayView text) const
{
    if (m_link)
        m_link->send(text);
}

void SensorLink::WireClaim::sendTerminator() const
{
    if (m_link)
        m_link->sendTerminator();
}

void SensorLink::WireClaim::sendLine(QByteArrayView text) const
{
    send(text);
    sendTerminator();
}

// Passes the wire on in order of asking, skipping waiters already woken by a cancel. With B and C
// queued and B cancelled, B is popped and dropped, C gets WireGranted, and m_wireClaimed stays
// true so that no newcomer slips in before C resumes.
void SensorLink::handOverWire()
{
    while (!m_wireQueue.empty()) {
        const std::shared_ptr<Wakeup> next = m_wireQueue.front();
        m_wireQueue.pop_front();
        if (!next->isWoken()) {
            // The wire stays claimed: it passes straight to the next in line.
            next->wakeLater(WireGranted);
            return;
        }
    }
    m_wireClaimed = false;
}

SensorLink::WireClaim SensorLink::claimWireNow(StopToken stop)
{
    if (stop.cancelled() || m_wireClaimed)
        return WireClaim{};
    m_wireClaimed = true;
    return WireClaim(this);
}

QCoro::Task<SensorLink::WireClaim> SensorLink::claimWire(StopToken stop)
{
    if (stop.cancelled())
        co_return WireClaim{};
    if (WireClaim now = claimWireNow(stop))
        co_return now;
    auto wake = std::make_shared<Wakeup>();
    m_wireQueue.push_back(wake);
    const StopCallback cancel = stop.onStop(StopLevel::Cancel, [wake] { wake->wakeNow(WireCancelled); });
    if (co_await *wake != WireGranted)
        co_return WireClaim{};
    co_return WireClaim(this);
}

SensorLink::Listening::Listening(SensorLink &link, Receiver receiver)
    : m_link(link)
    , m_receiver(receiver)
{
    m_link.m_listening[indexOf(receiver)] = this;
    m_link.enable(receiver);
}

SensorLink::Listening::~Listening()
{
    if (m_link.m_listening[indexOf(m_receiver)] == this)
        m_link.m_listening[indexOf(m_receiver)] = nullptr;
    m_link.disable(m_receiver);
}

QCoro::Task<bool> SensorLink::write(QByteArray command, StopToken stop)
{
    const WireClaim wire = co_await claimWire(stop);
    if (!wire || stop.cancelled())
        co_return false;
    wire.sendLine(command);
    co_return true;
}

std::optional<SensorLink::LineWait> SensorLink::lineNow(StopToken stop) const
{
    throwIfLost();
    if (!m_port || !m_port->isOpen() || m_port->isLineReady())
        return stop.cancelled() ? LineWait::Cancelled : LineWait::Ready;
    return std::nullopt;
}

QCoro::Task<SensorLink::LineWait> SensorLink::waitForLine(StopToken stop)
{
    if (const std::optional<LineWait> now = lineNow(stop))
        co_return *now;
    Wakeup wake;
    // From the event loop: the port tells of its line from inside its own
    // reading, which the asker's next steps must not run into.
    const QMetaObject::Connection ready =
        connect(m_port.get(), &SerialPort::lineReady, this, [&wake] { wake.wakeLater(LineSet); });
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &limit, [&wake] { wake.wakeLater(TimedOut); });
    limit.start(LineWaitLimit);
    const StopCallback cancel = stop.onStop(StopLevel::Cancel, [&wake] { wake.wakeNow(ExchangeCancelled); });
    m_onLoss = [&wake] { wake.wakeLater(PortGone); };
    const int reason = co_await wake;
    m_onLoss = {};
    disconnect(ready);
    switch (reason) {
    case PortGone:
        throw PortLostError(m_lostReason);
    case LineSet:
        co_return LineWait::Ready;
    case TimedOut:
        co_return LineWait::TimedOut;
    default:
        co_return LineWait::Cancelled;
    }
}

QCoro::Task<ExchangeResult> SensorLink::exchange(ExchangeRequest request, StopToken stop)
{
    ExchangeResult result;
    result.status = ExchangeResult::Status::Cancelled;
    // Without a frame of their own where nothing has to wait, as at every
    // poll: the wire free, the line set.
    WireClaim wire = claimWireNow(stop);
    if (!wire) {
        WireClaim waited = co_await claimWire(stop);
        wire = std::move(waited);
    }
    if (!wire || stop.cancelled())
        co_return result;
    std::optional<LineWait> line = lineNow(stop);
    if (!line) {
        const LineWait waited = co_await waitForLine(stop);
        line = waited;
    }
    switch (*line) {
    case LineWait::Ready:
        break;
    case LineWait::Cancelled:
        co_return result;
    case LineWait::TimedOut:
        result.status = ExchangeResult::Status::TimedOut;
        reportFailure();
        co_return result;
    }

    Wakeup wake;
    Listening listening(*this, request.receiver);
    listening.m_accept = [&request, &result](const QByteArray &text) {
        if (!request.accept || request.accept(text))
            return true;
        result.refused = text;
        return false;
    };
    // The packet was cut out of bytes still being examined: the asker goes
    // on once they have all been seen.
    listening.m_onArrival = [this, &wake] {
        if (wake.settle(Replied))
            m_settled.push_back(wake);
    };

    if (request.flush) {
        port().flushInBuffer();
        port().flushOutBuffer();
    }
    if (guardAllowsSend(request.guard))
        wire.sendLine(request.command);

    m_replyWake = &wake;
    armReplyLimit(request.timeout.value_or(m_replyTimeout));
    // However the exchange ends, or its frame is destroyed while it waits.
    // The timer runs on: the next exchange's limit is later, and the timer
    // looks again when it fires.
    const auto limitEnded = qScopeGuard([this] { m_replyWake = nullptr; });
    const StopCallback cancel = stop.onStop(StopLevel::Cancel, [&wake] { wake.wakeNow(ExchangeCancelled); });
    m_onLoss = [&wake] { wake.wakeLater(PortGone); };

    const int reason = co_await wake;
    m_onLoss = {};
    if (reason == PortGone)
        throw PortLostError(m_lostReason);
    switch (reason) {
    case Replied:
        result.status = ExchangeResult::Status::Reply;
        result.reply = listening.packet();
        break;
    case TimedOut:
        result.status = ExchangeResult::Status::TimedOut;
        reportFailure();
        break;
    default:
        result.status = ExchangeResult::Status::Cancelled;
        break;
    }
    co_return result;
}
