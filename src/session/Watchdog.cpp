// SPDX-License-Identifier: GPL-3.0-or-later
#include "Watchdog.h"

#include "ConnectionCheck.h"
#include "Detection.h"
#include "HandlerGuard.h"
#include "LinkOwner.h"
#include "PromptService.h"
#include "Session.h"
#include "SessionModel.h"
#include "Wakeup.h"

#include <QTimer>

#include <optional>

namespace {
// Checks on an expired timer whether the sensor still answers, and detects it again when it does
// not. The check takes the link as an activity of its own, claims the wire and probes up to twice
// through one listener. Each probe sleeps on a wake-up fed by its window timer, the stop levels
// and the arrival of a packet. Only after two silent probes without a stop request does the user
// get the message and the detection run.
enum Reason { WindowOver = 1, Stopped };
}

Watchdog::Watchdog(Session &session, Detection &detection, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_detection(detection)
{
    connect(&m_session.check, &ConnectionCheck::due, this,
            [this] { runGuarded(m_session.prompts, CheckTimerTimer()); });
}

QCoro::Task<bool> Watchdog::probe(const SensorLink::WireClaim &wire, SensorLink::Listening &listening,
                                  StopToken stop)
{
    wire.sendTerminator();
    Wakeup wake;
    QTimer window;
    window.setSingleShot(true);
    window.setTimerType(Qt::PreciseTimer);
    connect(&window, &QTimer::timeout, &window, [&wake] { wake.wakeLater(WindowOver); });
    // Asked to make way, the check lets its probe be answered first, so the
    // answer cannot be taken for the reply to the next user's command.
    const StopCallback graceful = stop.onStop(StopLevel::Graceful, [&wake, &listening] {
        if (listening.arrived())
            wake.wakeLater(Stopped);
    });
    const StopCallback cancel = stop.onStop(StopLevel::Cancel, [&wake] { wake.wakeNow(Stopped); });
    listening.setOnArrival([&wake, &stop] {
        if (stop.stopRequested())
            wake.wakeLater(Stopped);
    });
    window.start(ProbeDelay);
    // The reason for waking is not used; only the arrival counts. Without a stop request an early
    // answer does not shorten the window, so an answered probe still takes the full 500 ms.
    co_await wake;
    // The handler refers to this call's wake-up, while the listener lives on in the caller and may
    // serve a second probe, so it must be removed before returning.
    listening.setOnArrival({});
    co_return listening.arrived();
}

QCoro::Task<> Watchdog::CheckTimerTimer()
{
    // A port that went away is watched for by itself.
    if (m_session.link.isLost())
        co_return;
    LinkOwner &owner = m_session.owner;
    const ActivityScope activity(owner, owner.start(ActivityKind::Watchdog, QStringLiteral("Connection check")));
    if (!activity || !co_await owner.acquire(activity.get()))
        co_return;
    const StopToken stop = activity->stopToken();
    m_session.check.stop();

    bool answered = false;
    {
        // The inner block gives up the listener and the wire before the message and the detection
        // below, which may last long.
        SensorLink::WireClaim wire = co_await m_session.link.claimWire(stop);
        if (!wire)
            co_return;
        SensorLink::Listening listening(m_session.link, Receiver::DataPkt);
        answered = co_await probe(wire, listening, stop);
        // Both probes share one listener, so a late answer to the first counts during the second.
        // Silence is settled after about 2 × 500 ms.
        if (!answered && !stop.stopRequested())
            answered = co_await probe(wire, listening, stop);
    }
    if (answered || stop.stopRequested())
        co_return;

    co_await m_session.prompts.message(LostMessage, QStringLiteral("Error"), PromptService::Buttons::Ok, stop);
    if (stop.cancelled())
        co_return;
    SessionModel &model = m_session.model;
    model.leaveWriteMode();
    // A copy taken before detection, which may change the identity in the model.
    const QString rememberedId = model.state().Identity.SensorId;
    co_await m_detection.InterrogateSensor(false, stop);
    if (stop.cancelled())
        co_return;
    // A sensor replaced by another gets a restore point of its own.
    if (model.state().Identity.SensorId != rememberedId)
        model.takeRestorePoint();
}
