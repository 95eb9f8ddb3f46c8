// SPDX-License-Identifier: GPL-3.0-or-later
#include "SensorDetector.h"

#include "BusyIndicator.h"
#include "ConfigReadout.h"
#include "ConfigReply.h"
#include "DetectionView.h"
#include "IdentityReply.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorModel.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionFlags.h"

#include <QScopeGuard>

namespace {

// Reads the sensor's identity and configuration and brings the session state and the view in line
// with them. InterrogateSensor() sends the requests, while the packet handlers store the replies
// or set CommsFailed; that shared flag then decides between showing the readout and
// readOutFailed(). Detection by click or at startup also takes a restore point afterwards, which
// reread() does not.
constexpr int FailureDelayMs = 500;

} // namespace

SensorDetector::SensorDetector(Session &session, DetectionView &view, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_view(view)
{
    connect(&m_session.link, &SensorLink::packetReceived, this, &SensorDetector::onPacket);
}

void SensorDetector::onPacket(Receiver receiver, const QByteArray &text)
{
    // Replies are ASCII; Latin-1 keeps every byte as one character so the
    // fixed positions stay where the sensor put them.
    if (receiver == Receiver::IDPkt)
        IDPktStringPacket(QString::fromLatin1(text));
    else if (receiver == Receiver::ConfigStringPkt)
        ConfigStringPktStringPacket(QString::fromLatin1(text));
}

void SensorDetector::IDPktStringPacket(const QString &text)
{
    SensorState &state = m_session.state;
    // The identity held so far goes into the parse, so this must come before the reply is applied
    // to the state.
    const IdentityReply reply = parseIdentityReply(text, state.Identity);
    if (reply.errorReply) {
        m_session.link.flags().CommsFailed = true;
    } else {
        applyIdentityReply(reply, state);
        m_view.applyControlEffects(reply.controls);
        if (reply.statusText)
            m_view.setStatusMessage(*reply.statusText);
    }
    m_view.setCaption(reply.caption);
}

void SensorDetector::ConfigStringPktStringPacket(const QString &text)
{
    // A rejected reply leaves ConfigText as it was, so the text of the last accepted read
    // survives.
    if (const auto accepted = ConfigReply::accept(text))
        m_session.state.ConfigText = *accepted;
    else
        m_session.link.flags().CommsFailed = true;
}

void SensorDetector::InterrogateSensor()
{
    SensorLink &link = m_session.link;
    LinkFlags &linkFlags = link.flags();
    SessionFlags &flags = m_session.flags;
    SensorState &state = m_session.state;

    m_view.setSensorPagesEnabled(true);
    // Cleared before the first request, since the reply handlers and the arrival checks below can
    // each set it; clearing it later would lose a failure.
    linkFlags.CommsFailed = false;
    flags.GraphRunning = false;

    if (!flags.SkipIdentify) {
        m_view.setStatusMessage(DetectingMessage);
        link.transact(Receiver::IDPkt, "V", {true, TransactGuard::MoreThanOneFree, {}});
        if (!link.packetArrived(Receiver::IDPkt))
            linkFlags.CommsFailed = true;
    }

    // Requested even when the identity did not arrive; either failure leads to the same exit
    // below.
    link.transact(Receiver::ConfigStringPkt, "C");
    if (!link.packetArrived(Receiver::ConfigStringPkt))
        linkFlags.CommsFailed = true;
    linkFlags.TimeoutFired = false;
    link.packetArrived(Receiver::ConfigStringPkt) = false;

    // Leaving here keeps Config untouched: ConfigText may still hold the text of an earlier read.
    if (linkFlags.CommsFailed) {
        readOutFailed();
        return;
    }

    // Type and ConfigOffset are taken from the state, which is why the identity request goes
    // first.
    state.Config = ConfigReply::read(state.ConfigText, state.Config, state.Type, state.ConfigOffset);
    // A model is always in use once a sensor answered; a configuration-only
    // read on a fresh start has none yet.
    installSensorModel(state.CurrentSensor, std::nullopt);
    m_view.showReadout(makeConfigReadout(state.Config, state.Type, flags.OutputAsCount,
                                         state.sensor().VoltsPerCount()));

    if (flags.ActivePage != Page::AutoSetup)
        link.startCheckTimer();
}

void SensorDetector::readOutFailed()
{
    SensorState &state = m_session.state;
    const bool silent = m_session.flags.SkipIdentify || m_session.flags.StartingUp;
    m_view.setSensorPagesEnabled(false);
    if (silent) {
        // Replaces whatever model was in use, so the state holds one even when no sensor has
        // answered at startup.
        state.CurrentSensor = makeSensor(SensorModel::Verro2Coil);
    } else {
        m_view.setRestoreEnabled(false);
        // The returned task is not awaited, so the delay and the clearing of the status line do
        // not depend on the user's answer.
        m_session.prompts.message(FailedMessage, QStringLiteral("Error"));
    }
    m_session.link.delay(FailureDelayMs);
    m_view.setStatusMessage(QString());
}

void SensorDetector::takeRestorePoint()
{
    // After a failed read the previous restore text stays, and the check timer is not started from
    // here.
    if (m_session.link.flags().CommsFailed)
        return;
    m_session.state.RestoreText = m_session.state.ConfigText;
    m_session.link.startCheckTimer();
}

void SensorDetector::DetectSensor1Click()
{
    m_session.flags.GraphRunning = false;
    m_session.link.delay(FailureDelayMs);
    BusyScope busy(m_session.busy);
    m_view.enterReadOnlyMode();
    // Stopped for the duration of the read. Success starts it again in takeRestorePoint(),
    // whatever page is active; after a failure this path leaves it stopped.
    m_session.link.stopCheckTimer();
    InterrogateSensor();
    takeRestorePoint();
}

void SensorDetector::startupDetection()
{
    InterrogateSensor();
    takeRestorePoint();
}

void SensorDetector::reread(bool skipIdentify)
{
    // Restored however the read ends, a port error included, so that the
    // next detection asks who the sensor is again.
    bool &flag = m_session.flags.SkipIdentify;
    const auto restore = qScopeGuard([&flag, previous = flag] { flag = previous; });
    // Passing false does not clear the flag: if it was already set, the identity is skipped all
    // the same.
    if (skipIdentify)
        flag = true;
    InterrogateSensor();
}
