// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalibrateCommand.h"

#include "CliOptions.h"
#include "CliSession.h"
#include "OffsetCalibration.h"

#include <QTextStream>

CalibrateCommand::CalibrateCommand(CliSession &session, double calFac, QTextStream &out, QTextStream &err)
    : m_session(session)
    , m_calFac(calFac)
    , m_out(out)
    , m_err(err)
{
}

int CalibrateCommand::run()
{
    SensorLink &link = m_session.link();
    SensorState &state = m_session.state();

    link.send(OffsetCalibration::defaultCommand().toLatin1());
    link.sendTerminator();
    link.delay(SettleMs);

    OffsetCalibration calibration(m_calFac, state.CalText);
    QString packet;
    const QMetaObject::Connection take =
        QObject::connect(&link, &SensorLink::packetReceived, &link, [&packet](Receiver r, const QByteArray &text) {
            if (r == Receiver::CalDataPkt)
                packet = QString::fromLatin1(text);
        });
    for (int i = 0; i < OffsetCalibration::SampleCount; ++i) {
        link.transact(Receiver::CalDataPkt, "");
        if (link.packetArrived(Receiver::CalDataPkt))
            calibration.addSample(packet);
        else
            calibration.addMissingSample();
    }
    QObject::disconnect(take);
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
        return 1;
    }

    // The write is never acknowledged; the factor the sensor reports next
    // is the proof that it arrived.
    link.delay(SettleMs);
    m_session.rereadConfiguration();
    const int factor = *calibration.CalibrationFactor();
    if (state.Config.SystemOffset != factor) {
        m_err << CliOptions::Program
              << QStringLiteral(": the sensor reports the factor %1 after %2 was written\n")
                     .arg(state.Config.SystemOffset)
                     .arg(factor);
        return 1;
    }
    m_out << QStringLiteral("The sensor reports the factor %1.\n").arg(factor);
    return 0;
}
