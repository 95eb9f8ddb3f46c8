// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reconnector.h"

#include "ConnectionCheck.h"
#include "Detection.h"
#include "HandlerGuard.h"
#include "IdentityReply.h"
#include "LinkError.h"
#include "LinkOwner.h"
#include "NumberFormat.h"
#include "SensorLink.h"
#include "SerialPort.h"
#include "Session.h"
#include "SessionModel.h"

#include <QScopeGuard>

namespace {

/// The same sensor: the same identification, type, firmware and version.
bool sameSensor(const SensorIdentity &a, const SensorIdentity &b)
{
    return a.SensorId == b.SensorId && a.TypeCode == b.TypeCode && a.Firmware == b.Firmware && a.Version == b.Version;
}

/// The pages that keep the connection check off while they are shown, so
/// that no probe goes out between their own requests.
bool keepsCheckOff(const SessionModel &model)
{
    return model.isActive(Page::Terminal) || model.isActive(Page::Production) || model.isActive(Page::HealthCheck);
}

} // namespace

Reconnector::Reconnector(Session &session, Detection &detection, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_detection(detection)
{
    m_watch.setInterval(WatchInterval);
    connect(&m_watch, &QTimer::timeout, this, [this] { runGuarded(m_session.prompts, lookForDevice()); });
    connect(&m_session.link, &SensorLink::portFailed, this, &Reconnector::onPortFailed);
    // Detect Sensor or a port change opened a port meanwhile: nothing to watch for.
    connect(&m_session.link, &SensorLink::reopened, this, [this] {
        if (m_trying)
            return;
        m_watch.stop();
        m_disconnected = false;
    });
}

void Reconnector::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!m_disconnected)
        return;
    if (enabled) {
        m_session.model.setStatusMessage(WaitingText);
        m_watch.start();
    } else {
        m_session.model.setStatusMessage(LostText);
        m_watch.stop();
    }
}

QString Reconnector::reconnectedText(qint64 awayMs)
{
    return QStringLiteral("Reconnected after %1 s").arg(NumberFormat::formatFixed(double(awayMs) / 1000.0, 1));
}

QString Reconnector::anotherSensorText(const SensorIdentity &identity)
{
    const QString name = identity.TypeName.isEmpty() ? QStringLiteral("A sensor of unknown type") : identity.TypeName;
    return QStringLiteral("Another sensor is connected: %1 (%2), ID %3.\nIts configuration is the new restore point.")
        .arg(name, identity.TypeCode, identity.SensorId);
}

void Reconnector::onPortFailed(const QString &)
{
    if (m_disconnected)
        return;
    m_disconnected = true;
    SessionModel &model = m_session.model;
    LinkOwner &owner = m_session.owner;
    m_lostIdentity = model.state().Identity;
    m_interrupted = {owner.hasActivity(ActivityKind::GraphRun), owner.hasActivity(ActivityKind::LivePoll),
                     model.activePage()};
    m_away.start();
    // Every activity ends at its next step; the one waiting for a reply
    // learns of the loss at once.
    owner.requestStop({ActivityKind::Watchdog, ActivityKind::LivePoll, ActivityKind::GraphRun,
                       ActivityKind::UserAction, ActivityKind::PageChange});
    m_session.check.stop();
    model.leaveWriteMode();
    model.setCaption(DisconnectedCaption);
    model.setStatusMessage(m_enabled ? WaitingText : LostText);
    emit disconnected();
    if (m_enabled)
        m_watch.start();
}

void Reconnector::watchForDevice()
{
    if (m_disconnected)
        return;
    m_disconnected = true;
    m_lostIdentity = m_session.model.state().Identity;
    m_interrupted = {};
    m_away.start();
    if (m_enabled)
        m_watch.start();
}

QCoro::Task<> Reconnector::lookForDevice()
{
    if (m_trying || !m_disconnected)
        co_return;
    SerialPort &port = m_session.link.port();
    // Through the port map: the environment, the settings and stable names
    // such as /dev/serial/by-id/ all say where the device is.
    if (!port.isPortAvailable(port.portNumber()))
        co_return;
    m_trying = true;
    const auto done = qScopeGuard([this] { m_trying = false; });
    co_await reconnect();
}

QCoro::Task<> Reconnector::reconnect()
{
    SensorLink &link = m_session.link;
    SessionModel &model = m_session.model;
    const ActivityScope action = m_session.owner.begin(ActivityKind::UserAction, QStringLiteral("Reconnect"));
    if (!co_await action.acquire())
        co_return;
    // The action this waited for opened the port itself (a port change,
    // Detect Sensor) and found out what answers there: nothing to watch for.
    if (!link.isLost()) {
        m_watch.stop();
        m_disconnected = false;
        co_return;
    }
    const StopToken stop = action.stop();
    try {
        link.reopen();
    } catch (const LinkError &) {
        // There, but not ready yet: the next look tries again.
        co_return;
    }

    ExchangeRequest identify;
    identify.command = "V";
    identify.receiver = Receiver::IDPkt;
    identify.flush = true;
    identify.guard = TransactGuard::MoreThanOneFree;
    std::optional<ExchangeResult> reply;
    try {
        reply = co_await link.exchange(identify, stop);
    } catch (const LinkError &) {
    }
    if (stop.cancelled())
        co_return;
    const std::optional<IdentityReply> identity =
        reply && reply->arrived() ? std::optional(parseIdentityReply(reply->text(), model.state().Identity))
                                  : std::nullopt;
    if (!identity || identity->errorReply) {
        // The device is back but nobody answers on it yet: watch on.
        link.closeAsLost(QStringLiteral("no answer after the device came back"));
        model.setStatusMessage(WaitingText);
        co_return;
    }

    m_watch.stop();
    m_disconnected = false;
    link.clearFailure();
    const qint64 away = m_away.elapsed();
    if (sameSensor(identity->identity, m_lostIdentity)) {
        m_detection.IDPktStringPacket(reply->text());
        if (!co_await m_detection.InterrogateSensor(true, stop) && !stop.cancelled()) {
            link.closeAsLost(QStringLiteral("no configuration after the device came back"));
            m_disconnected = true;
            model.setCaption(DisconnectedCaption);
            model.setStatusMessage(WaitingText);
            m_watch.start();
            co_return;
        }
        if (stop.cancelled())
            co_return;
        // The readout starts a check; the page shown keeps its own rule.
        if (keepsCheckOff(model))
            m_session.check.stop();
        model.setStatusMessage(reconnectedText(away));
        emit resumed(m_interrupted, away);
        co_return;
    }

    // Another sensor: detected as at start-up, with a restore point of its own.
    if (co_await m_detection.InterrogateSensor(false, stop))
        m_detection.takeRestorePoint();
    if (stop.cancelled())
        co_return;
    if (keepsCheckOff(model))
        m_session.check.stop();
    emit replaced();
}
