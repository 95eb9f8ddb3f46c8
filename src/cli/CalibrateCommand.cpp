// SPDX-License-Identifier: GPL-3.0-or-later
#include "CalibrateCommand.h"

#include "CliError.h"
#include "CliOptions.h"
#include "CliSession.h"
#include "OffsetCalibrationRun.h"
#include "RecordStore.h"
#include "SensorSession.h"
#include "Waits.h"

#include <QTextStream>

CalibrateCommand::CalibrateCommand(CliSession &session, double calFac, QTextStream &out, QTextStream &err)
    : m_session(session)
    , m_calFac(calFac)
    , m_out(out)
    , m_err(err)
{
}

namespace {

/// A connection that ends with the run, however it ends.
struct ScopedConnection {
    QMetaObject::Connection connection;
    ~ScopedConnection() { QObject::disconnect(connection); }
};

} // namespace

void CalibrateCommand::setRecords(RecordStore *store, const QString &port)
{
    m_store = store;
    m_port = port;
}

QCoro::Task<int> CalibrateCommand::run(StopToken stop)
{
    SensorSession &session = m_session.session();
    SessionModel &model = session.model();
    ScopedConnection recording;
    ScopedConnection trouble;
    if (m_store) {
        // As the station records it: once, with the port it was made on.
        recording.connection = QObject::connect(&model, &SessionModel::actionReported, m_store,
                                                [store = m_store, port = m_port](const ActionRecord &record) {
                                                    if (record.kind != ActionRecord::Kind::ProductionCalibration)
                                                        return;
                                                    ActionRecord named = record;
                                                    named.details.insert(QLatin1String(PortKey), port);
                                                    store->submit(named);
                                                });
        trouble.connection = QObject::connect(m_store, &RecordStore::failed, m_store, [this](const QString &message) {
            m_err << CliOptions::Program << ": records: " << message << '\n';
            m_err.flush();
        });
    }
    model.setInstallation(model.state().ConfigOffset, m_calFac);
    // Ctrl+C ends the run at its next step, as closing the window does.
    const StopCallback interrupt =
        stop.onStop(StopLevel::Cancel, [&session] { session.owner().cancel({ActivityKind::UserAction}); });
    const OffsetCalibrationRun::Result result = co_await session.calibration().run();
    if (result.ending == OffsetCalibrationRun::Ending::Cancelled || result.ending == OffsetCalibrationRun::Ending::Refused
        || stop.cancelled())
        throw CliError(QStringLiteral("interrupted; the default factor stays programmed"));

    for (const QString &line : result.report)
        m_out << line << '\n';
    m_out.flush();
    if (result.ending == OffsetCalibrationRun::Ending::NotWritten) {
        m_err << CliOptions::Program << ": " << OffsetCalibration::abortMessage() << '\n';
        co_return 1;
    }

    // The write is never acknowledged; the factor the sensor reports next
    // is the proof that it arrived.
    co_await paceFor(Settle, stop);
    co_await m_session.rereadConfiguration(stop);
    const int factor = *result.factor;
    const SensorState &state = m_session.state();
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
