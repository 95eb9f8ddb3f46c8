// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StopToken.h"

#include <QCoroTask>
#include <QString>

#include <chrono>

class CliSession;
class QTextStream;
class RecordStore;

/// "calibrate": the Production page's offset calibration, its report on
/// standard output, and the factor read back to prove that it arrived.
class CalibrateCommand
{
public:
    static constexpr std::chrono::milliseconds Settle{100};

    /// The record detail that names the port (the station's socket).
    static constexpr const char *PortKey = "Port";

    CalibrateCommand(CliSession &session, double calFac, QTextStream &out, QTextStream &err);

    /// The run's record goes to store, once, naming the port as port; a
    /// record that cannot be kept is told on err. Without a store nothing
    /// is recorded.
    void setRecords(RecordStore *store, const QString &port);

    /// The exit status: 0 when the factor was written and the sensor reports
    /// it, 1 when the run was not accepted (the default factor stays
    /// programmed) or the sensor reports another factor. A sensor that stops
    /// answering the read-back is a CliError.
    QCoro::Task<int> run(StopToken stop);

private:
    CliSession &m_session;
    double m_calFac = 0.0;
    QTextStream &m_out;
    QTextStream &m_err;
    RecordStore *m_store = nullptr;
    QString m_port;
};
