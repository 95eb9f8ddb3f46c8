// SPDX-License-Identifier: GPL-3.0-or-later
#include "Detection.h"

#include "BusyIndicator.h"
#include "ConfigDescription.h"
#include "ConfigReadout.h"
#include "ConfigReply.h"
#include "ConnectionCheck.h"
#include "IdentityReply.h"
#include "LinkError.h"
#include "LinkOwner.h"
#include "PromptService.h"
#include "RecordFactory.h"
#include "SafeText.h"
#include "SensorLink.h"
#include "SensorModel.h"
#include "Session.h"
#include "SessionModel.h"
#include "Waits.h"

// Reads a sensor by sending "V" and then "C", and keeps accepted answers in the session's model.
// Detect Sensor and the first detection each register a user action, acquire the link, run this
// read-out and turn a success into the restore point. Failures share one path that disables the
// sensor pages; a cancel during an exchange just returns false.
Detection::Detection(Session &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
}

// An error reply leaves the stored identity and status text untouched, but its caption is still
// set.
bool Detection::IDPktStringPacket(const QString &text)
{
    SessionModel &model = m_session.model;
    const IdentityReply reply = parseIdentityReply(text, model.state().Identity);
    if (!reply.errorReply) {
        model.applyIdentity(reply);
        if (reply.statusText)
            model.setStatusMessage(*reply.statusText);
    }
    model.setCaption(reply.caption);
    return !reply.errorReply;
}

// Refused text leaves the stored configuration as it was and fails the read-out.
bool Detection::ConfigStringPktStringPacket(const QString &text)
{
    const std::optional<QString> accepted = ConfigReply::accept(text);
    if (accepted)
        m_session.model.setConfigText(*accepted);
    return accepted.has_value();
}

QCoro::Task<bool> Detection::InterrogateSensor(bool skipIdentify, StopToken stop)
{
    SensorLink &link = m_session.link;
    SessionModel &model = m_session.model;

    model.setSensorPagesEnabled(true);
    link.clearFailure();
    // Either exchange can set this: "C" is sent even after a missing or refused identity.
    bool failed = false;

    QString identityReply;
    if (!skipIdentify) {
        model.setStatusMessage(DetectingMessage);
        ExchangeRequest identify;
        identify.command = "V";
        identify.receiver = Receiver::IDPkt;
        identify.flush = true;
        identify.guard = TransactGuard::MoreThanOneFree;
        const ExchangeResult reply = co_await link.exchange(identify, stop);
        // Leaving here keeps a cancel from being recorded or shown as a failed identification.
        if (reply.cancelled())
            co_return false;
        identityReply = reply.text();
        if (!reply.arrived() || !IDPktStringPacket(reply.text()))
            failed = true;
    }

    ExchangeRequest configure;
    configure.command = "C";
    configure.receiver = Receiver::ConfigStringPkt;
    const ExchangeResult reply = co_await link.exchange(configure, stop);
    if (reply.cancelled())
        co_return false;
    if (!reply.arrived() || !ConfigStringPktStringPacket(reply.text()))
        failed = true;

    if (failed) {
        link.reportFailure();
        // The record is made before readOutFailed, which may install a fallback model or wait on a
        // message box.
        if (!skipIdentify)
            reportIdentification(identityReply, identityReply.isEmpty() ? QStringLiteral("no answer to \"V\"")
                                                                          : QStringLiteral("no configuration read"));
        co_await readOutFailed(skipIdentify, stop);
        co_return false;
    }

    // A model is always in use once a sensor answered; a configuration-only
    // read on a fresh start has none yet.
    model.readConfigText();
    model.showReadout(model.readout());
    if (!skipIdentify)
        reportIdentification(identityReply, {});

    // Auto Setup polls the link itself, so no connection check is scheduled on that page.
    if (!model.isActive(Page::AutoSetup))
        m_session.check.start();
    co_return true;
}

QCoro::Task<> Detection::readOutFailed(bool skipIdentify, StopToken stop)
{
    SessionModel &model = m_session.model;
    // Configuration-only reads and start-up get a fallback model without a message box; a later
    // failed Detect Sensor shows the box and disables restore.
    const bool silent = skipIdentify || model.startingUp();
    model.setSensorPagesEnabled(false);
    if (silent) {
        model.installFallbackModel();
    } else {
        model.setRestoreEnabled(false);
        co_await m_session.prompts.message(FailedMessage, QStringLiteral("Error"), PromptService::Buttons::Ok, stop);
    }
    co_await delayFor(FailureDelay, stop);
    if (!stop.cancelled())
        model.setStatusMessage(QString());
}

void Detection::reportIdentification(const QString &reply, const QString &failure)
{
    const SensorState &state = m_session.model.state();
    RecordFactory::Identification values;
    values.reply = SafeText::bounded(reply.trimmed());
    values.coils = SafeText::bounded(state.Identity.Coils);
    values.model = ConfigDescription::modelName(ConfigDescription::modelOf(state.sensor()));
    ActionRecord record = RecordFactory::identification(
        m_session.model.recordedSensor(), values,
        failure.isEmpty() ? ActionRecord::Outcome::Pass : ActionRecord::Outcome::Fail, failure);
    // After a failure the state may still hold an earlier read's text, so it is recorded on a pass
    // alone.
    if (failure.isEmpty())
        record.details.insert(QLatin1String(ActionRecord::ConfigTextKey), state.ConfigText);
    m_session.model.reportAction(record);
}

void Detection::takeRestorePoint()
{
    if (m_session.link.flags().CommsFailed)
        return;
    m_session.model.takeRestorePoint();
    m_session.check.start();
}

QCoro::Task<> Detection::DetectSensor1Click()
{
    // The scope finishes the action on every way out, exceptions included, which hands the link to
    // the next in line.
    const ActivityScope activity(m_session.owner,
                                 m_session.owner.start(ActivityKind::UserAction, QStringLiteral("Detect Sensor")));
    if (!activity || !co_await m_session.owner.acquire(activity.get()))
        co_return;
    const StopToken stop = activity->stopToken();
    // The link is already held, so no live poll can send during this 500 ms wait.
    co_await delayFor(SettleDelay, stop);
    if (stop.cancelled())
        co_return;
    BusyScope busy(m_session.busy);
    m_session.model.leaveWriteMode();
    // A check still pending must not come due during detection; a successful read-out schedules a
    // new one.
    m_session.check.stop();
    if (m_session.link.isLost()) {
        // The port went away: it is opened again first, and when it will
        // not open the read-out fails as with a silent sensor.
        bool opened = true;
        // C++ forbids co_await in a catch handler, so the handler notes the result and the failure
        // path runs after it.
        try {
            m_session.link.reopen();
        } catch (const LinkError &) {
            opened = false;
        }
        if (!opened) {
            m_session.link.reportFailure();
            co_await readOutFailed(false, stop);
            co_return;
        }
    }
    if (co_await InterrogateSensor(false, stop))
        takeRestorePoint();
}

QCoro::Task<> Detection::startupDetection()
{
    // There is no settling wait here, and while the model is starting up a failure shows no box.
    const ActivityScope activity(m_session.owner,
                                 m_session.owner.start(ActivityKind::UserAction, QStringLiteral("First detection")));
    if (!activity || !co_await m_session.owner.acquire(activity.get()))
        co_return;
    if (co_await InterrogateSensor(false, activity->stopToken()))
        takeRestorePoint();
}
