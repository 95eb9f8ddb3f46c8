// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalibrateCommand.h"

#include "CliError.h"
#include "CliOptions.h"
#include "CliSession.h"
#include "OffsetCalibration.h"
#include "Waits.h"

#include <QTextStream>

// Runs one offset calibration on an open session: it programs the default factor, collects error
// samples, prints the report, writes the new factor and reads it back. A stop before that write
// ends in a CliError, a refused run or a mismatch in status 1.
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

    // The samples must be taken with the default factor in force, so it is programmed first and
    // given 100 ms to settle.
    link.send(OffsetCalibration::defaultCommand().toLatin1());
    link.sendTerminator();
    co_await paceFor(Settle, stop);

    OffsetCalibration calibration(m_calFac, state.CalText);
    ExchangeRequest sample;
    sample.receiver = Receiver::CalDataPkt;
    for (int i = 0; i < OffsetCalibration::SampleCount; ++i) {
        if (stop.cancelled())
            throw CliError(QStringLiteral("interrupted; the default factor stays programmed"));
        const ExchangeResult reply = co_await link.exchange(sample, stop);
        if (reply.arrived())
            calibration.addSample(reply.text());
        else
            calibration.addMissingSample();
    }
    // The loop's check does not cover a stop during the last exchange, which would otherwise pass
    // as a missing sample and could still lead to a write.
    if (stop.cancelled())
        throw CliError(QStringLiteral("interrupted; the default factor stays programmed"));
    state.CalText = calibration.CalText();

    const auto command = calibration.command();
    if (command) {
        link.send(command->toLatin1());
        link.sendTerminator();
    }
    for (const QString &line : calibration.report())
        m_out << line << '\n';
    m_out.flush();
    if (!command) {
        m_err << CliOptions::Program << ": " << OffsetCalibration::abortMessage() << '\n';
        co_return 1;
    }

    // The write is never acknowledged; the factor the sensor reports next
    // is the proof that it arrived.
    co_await paceFor(Settle, stop);
    // This refreshes the session's state, to which state refers, so the comparison below sees the
    // sensor's answer.
    co_await m_session.rereadConfiguration(stop);
    const int factor = *calibration.CalibrationFactor();
    if (state.Config.SystemOffset != factor) {
        m_err << CliOptions::Program
              << QStringLiteral(": the sensor reports the factor %1 after %2 was written\n")
                     .arg(state.Config.SystemOffset)
                     .arg(factor);
        co_return 1;
    }
    m_out << QStringLiteral("The sensor reports the factor %1.\n").arg(factor);
    co_return 0;
}
