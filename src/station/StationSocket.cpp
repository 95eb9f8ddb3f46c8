// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationSocket.h"

#include "LinkError.h"
#include "LinkOwner.h"
#include "OffsetCalibrationRun.h"
#include "Page.h"
#include "RecordFactory.h"
#include "SerialPort.h"

namespace {

// Takes one sensor session from finding the sensor to the end of its calibration and turns what
// happens into the SocketState a tile shows. start either identifies a sensor or leaves the
// reconnector watching the port, whose signals later lead back to showIdentified. calibrate awaits
// the run and maps its ending to passed, failed or aborted. Meanwhile the session model's signals
// count the samples and pass the records on, and m_runRecorded tells calibrate whether the run has
// given its record.
QString typeTextOf(const SensorIdentity &identity)
{
    const QString name = identity.TypeName.isEmpty() ? QStringLiteral("unknown type") : identity.TypeName;
    return identity.TypeCode.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, identity.TypeCode);
}

} // namespace

// port is copied into the first argument, not moved, because makeBackend reads it in the same call
// and the order of evaluating arguments is not fixed.
StationSocket::StationSocket(StationPort port, QObject *parent)
    : StationSocket(port, port.makeBackend(), parent)
{
}

StationSocket::StationSocket(StationPort port, std::unique_ptr<SerialPort> backend, QObject *parent)
    : QObject(parent)
    , m_port(std::move(port))
{
    m_session.setPort(std::move(backend));
    m_session.model().setStartingUp(false);
    // Every record of this socket names it.
    m_session.model().setRecordedPort(m_port.name);
    // As on the Production page: no connection probe goes out between a
    // calibration's requests, so each socket's traffic is the calibration's alone.
    m_session.model().setActivePage(Page::Production);
    connectSession();
}

StationSocket::~StationSocket() = default;

void StationSocket::connectSession()
{
    SessionModel &model = m_session.model();
    // A cleared report starts the line count anew, so the samples of one calibration are not added
    // to those of the one before.
    connect(&model, &SessionModel::productionReportCleared, this, [this] { m_reportLines = 0; });
    connect(&model, &SessionModel::productionReportAppended, this, [this] {
        // The first line is the heading "Raw data"; a sample a line follows.
        ++m_reportLines;
        show(m_state.sampleTaken(m_reportLines - 1));
    });
    connect(&model, &SessionModel::actionReported, this, [this](const ActionRecord &record) {
        if (record.kind == ActionRecord::Kind::ProductionCalibration)
            m_runRecorded = true;
        emit recorded(record);
    });
    Reconnector &watch = m_session.reconnector();
    connect(&watch, &Reconnector::disconnected, this, [this] { show(m_state.noSensor()); });
    // A resumed and a replaced sensor take the same way as one found at the start, so either can
    // set off the calibration on plug-in.
    connect(&watch, &Reconnector::resumed, this, [this] { showIdentified(); });
    connect(&watch, &Reconnector::replaced, this, [this] { showIdentified(); });
}

void StationSocket::show(bool shownChanged)
{
    if (shownChanged)
        emit changed();
}

void StationSocket::showIdentified()
{
    m_session.check().stop();
    const SensorIdentity &identity = m_session.model().state().Identity;
    // The state has to be identified before sensorIdentified goes out: the station may call
    // calibrate() within that signal, and calibrate() asks this state whether it may start.
    show(m_state.identified(identity.SensorId, typeTextOf(identity)));
    emit sensorIdentified();
}

void StationSocket::setInstallation(qint32 configOffset, double calFac)
{
    m_session.model().setInstallation(configOffset, calFac);
}

// False stands alike for a port that does not open, an action that was not granted, a link error
// and a detection that found nothing; start() treats them all as an empty socket.
QCoro::Task<bool> StationSocket::identify()
{
    SensorLink &link = m_session.link();
    try {
        link.port().open();
    } catch (const LinkError &) {
        co_return false;
    }
    // An action on the link like any other, so that closing the socket (its
    // window going, its ports changed) cancels it and waits for it to end.
    const ActivityScope action = m_session.owner().begin(ActivityKind::UserAction, QStringLiteral("Identify"));
    if (!co_await action.acquire())
        co_return false;
    try {
        co_return co_await m_session.detection().InterrogateSensor(false, action.stop());
    } catch (const LinkError &) {
        co_return false;
    }
}

QCoro::Task<> StationSocket::start()
{
    show(m_state.identifying());
    const bool found = co_await identify();
    // close() may have ended the session while identify() waited; without this test the code below
    // would set a closed session watching its port.
    if (m_session.isClosed())
        co_return;
    if (found) {
        // Taken before showIdentified, whose signal may start a calibration at once.
        m_session.detection().takeRestorePoint();
        showIdentified();
        co_return;
    }
    m_session.check().stop();
    // The link is given up before the reconnector takes over the port to wait for a device.
    m_session.link().closeAsLost(QStringLiteral("no sensor in the socket"));
    m_session.reconnector().watchForDevice();
    show(m_state.noSensor());
}

QCoro::Task<> StationSocket::calibrate()
{
    // calibrationStarted() changes the state as well as answering, so a closed session is ruled
    // out first and its state stays as it was.
    if (m_session.isClosed() || !m_state.calibrationStarted())
        co_return;
    emit changed();
    // Cleared before the run, or the record of an earlier calibration would pass for this one's.
    m_runRecorded = false;
    SocketState::Ending ending = SocketState::Ending::Aborted;
    OffsetCalibrationRun::Result result;
    try {
        result = co_await m_session.calibration().run();
    } catch (const LinkError &) {
        show(m_state.pulledOut());
        emit calibrationEnded(SocketState::Ending::Aborted);
        co_return;
    }
    QString reason = result.reason;
    switch (result.ending) {
    case OffsetCalibrationRun::Ending::Written:
        ending = SocketState::Ending::Passed;
        break;
    case OffsetCalibrationRun::Ending::NotWritten:
        ending = SocketState::Ending::Failed;
        break;
    case OffsetCalibrationRun::Ending::Cancelled:
    case OffsetCalibrationRun::Ending::Refused:
        ending = SocketState::Ending::Aborted;
        // The run's own reason is replaced here, for a refused run as well as a cancelled one: a
        // lost link means the sensor was pulled out, otherwise the closing of the station is
        // given.
        reason = m_session.link().isLost() ? SocketState::PulledOutReason : ClosedReason;
        // Ended before its first sample (the default factor may be in the
        // sensor already): still one calibration, recorded once.
        if (!m_runRecorded && result.ending == OffsetCalibrationRun::Ending::Cancelled)
            recordUnsampled(reason);
        break;
    }
    // The final state is set and shown before calibrationEnded, so whoever handles that signal
    // already reads the outcome from state().
    show(m_state.calibrationEnded(ending, reason, result.averageError, result.factor));
    emit calibrationEnded(ending);
}

// Only CalFac is filled in, from the model's state, since a run that ended before its first sample
// has no measured figures. calibrate() calls this for cancelled runs only; a refused one gets no
// record here.
void StationSocket::recordUnsampled(const QString &reason)
{
    SessionModel &model = m_session.model();
    RecordFactory::ProductionCalibration values;
    values.CalFac = model.state().CalFac;
    model.reportAction(
        RecordFactory::productionCalibration(model.recordedSensor(), values, ActionRecord::Outcome::Aborted, reason));
}

QCoro::Task<> StationSocket::close()
{
    co_await m_session.close();
}
