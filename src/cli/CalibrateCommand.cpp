// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalibrateCommand.h"

#include "ActionReports.h"
#include "CliError.h"
#include "CliOptions.h"
#include "CliSession.h"
#include "OffsetCalibration.h"
#include "SafeText.h"
#include "Waits.h"

#include <QTextStream>

CalibrateCommand::CalibrateCommand(CliSession &session, double calFac, QTextStream &out, QTextStream &err)
    : m_session(session)
    , m_calFac(calFac)
    , m_out(out)
    , m_err(err)
{
}

QCoro::Task<int> CalibrateCommand::run(StopToken stop)
{
    SensorLink &link = m_session.link();
    SensorState &state = m_session.state();
    SessionModel &model = m_session.model();
    // The run's record carries the scale it was made with.
    state.CalFac = m_calFac;

    link.send(OffsetCalibration::defaultCommand().toLatin1());
    link.sendTerminator();
    co_await paceFor(Settle, stop);

    OffsetCalibration calibration(m_calFac, state.CalText);
    ExchangeRequest sample;
    sample.receiver = Receiver::CalDataPkt;
    for (int i = 0; i < OffsetCalibration::SampleCount && !stop.cancelled(); ++i) {
        const ExchangeResult reply = co_await link.exchange(sample, stop);
        if (reply.arrived())
            calibration.addSample(reply.text());
        else if (!reply.cancelled())
            calibration.addMissingSample();
    }
    if (stop.cancelled()) {
        ActionReports::productionCalibration(model, calibration, ActionRecord::Outcome::Aborted,
                                             QStringLiteral("interrupted during the run"));
        throw CliError(QStringLiteral("interrupted; the default factor stays programmed"));
    }
    state.CalText = calibration.CalText();

    const auto command = calibration.command();
    if (command) {
        link.send(command->toLatin1());
        link.sendTerminator();
    }
    for (const QString &line : calibration.report())
        m_out << SafeText::escaped(line) << '\n';
    m_out.flush();
    if (!command) {
        ActionReports::productionCalibration(model, calibration, ActionRecord::Outcome::Aborted,
                                             OffsetCalibration::verdictText(calibration.verdict()));
        m_err << CliOptions::Program << ": " << OffsetCalibration::abortMessage() << '\n';
        co_return 1;
    }

    // The write is never acknowledged; the factor the sensor reports next
    // is the proof that it arrived, and the record says what it proved.
    co_await paceFor(Settle, stop);
    try {
        co_await m_session.rereadConfiguration(stop);
    } catch (const CliError &) {
        ActionReports::productionCalibration(model, calibration, ActionRecord::Outcome::Fail,
                                             QStringLiteral("the factor was not read back"));
        throw;
    }
    const int factor = *calibration.CalibrationFactor();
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
