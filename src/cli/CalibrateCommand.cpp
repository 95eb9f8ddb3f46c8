// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalibrateCommand.h"

#include "ActionReports.h"
#include "CliError.h"
#include "CliOptions.h"
#include "CliSession.h"
#include "LinkError.h"
#include "OffsetCalibrationRun.h"
#include "SafeText.h"
#include "SensorSession.h"
#include "Waits.h"

#include <QTextStream>

// Runs an offset calibration on a sensor that is already open and detected, and proves by a second
// read that the new factor arrived. run() sets the scale in the session's model, awaits the
// calibration, prints its report and compares the re-read factor with the written one. Once a
// factor was written, the outcome goes into a record as Pass or Fail before the method ends. The
// session and both streams are held by reference, so they must outlive the coroutine.
CalibrateCommand::CalibrateCommand(CliSession &session, double calFac, QTextStream &out, QTextStream &err)
    : m_session(session)
    , m_calFac(calFac)
    , m_out(out)
    , m_err(err)
{
}

QCoro::Task<int> CalibrateCommand::run(StopToken stop)
{
    SensorSession &session = m_session.session();
    SessionModel &model = session.model();
    // The run's record carries the scale it was made with.
    model.setInstallation(model.state().ConfigOffset, m_calFac);
    // Ctrl+C ends the run at its next step, as closing the window does.
    const StopCallback interrupt =
        stop.onStop(StopLevel::Cancel, [&session] { session.owner().cancel({ActivityKind::UserAction}); });
    OffsetCalibrationRun::Options options;
    options.cancelledReason = QStringLiteral("interrupted during the run");
    // The record of a written factor is made further down, because only the read-back decides
    // between Pass and Fail.
    options.recordWritten = false;
    const OffsetCalibrationRun::Result result = co_await session.calibration().run(options);
    if (result.ending == OffsetCalibrationRun::Ending::Cancelled || result.ending == OffsetCalibrationRun::Ending::Refused
        || stop.cancelled())
        throw CliError(QStringLiteral("interrupted; the default factor stays programmed"));

    // Printed before the ending is judged, so a run that was not accepted still shows its figures
    // ahead of the message on m_err.
    for (const QString &line : result.report)
        m_out << SafeText::escaped(line) << '\n';
    m_out.flush();
    if (result.ending == OffsetCalibrationRun::Ending::NotWritten) {
        m_err << CliOptions::Program << ": " << OffsetCalibration::abortMessage() << '\n';
        co_return 1;
    }

    // The write is never acknowledged; the factor the sensor reports next
    // is the proof that it arrived, and the record says what it proved.
    co_await paceFor(Settle, stop);
    // Relies on the ending that gets this far carrying both a calibration and a factor; neither
    // optional is tested before it is dereferenced.
    const OffsetCalibration &calibration = *result.calibration;
    // Both handlers file the Fail record and rethrow, so the caller still reports the original
    // error and picks the exit status.
    try {
        co_await m_session.rereadConfiguration(stop);
    } catch (const CliError &) {
        ActionReports::productionCalibration(model, calibration, ActionRecord::Outcome::Fail,
                                             QStringLiteral("the factor was not read back"));
        throw;
    } catch (const LinkError &) {
        ActionReports::productionCalibration(model, calibration, ActionRecord::Outcome::Fail,
                                             QStringLiteral("the factor was not read back"));
        throw;
    }
    const int factor = *result.factor;
    const SensorState &state = m_session.state();
    // If 512 was written and the sensor still reports 0, the record gets Fail with both numbers
    // and the status is 1.
    if (state.Config.SystemOffset != factor) {
        const QString mismatch = QStringLiteral("the sensor reports the factor %1 after %2 was written")
                                     .arg(state.Config.SystemOffset)
                                     .arg(factor);
        ActionReports::productionCalibration(model, calibration, ActionRecord::Outcome::Fail, mismatch);
        m_err << CliOptions::Program << ": " << mismatch << '\n';
        co_return 1;
    }
    ActionReports::productionCalibration(model, calibration, ActionRecord::Outcome::Pass, {});
    m_out << QStringLiteral("The sensor reports the factor %1.\n").arg(factor);
    co_return 0;
}
