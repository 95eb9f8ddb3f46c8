// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SensorIdentity.h"
#include "StopToken.h"

#include <QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <optional>

class CliSession;
class QTextStream;
struct DataLine;

/// "stream": the sensor's readings as CSV rows (ReadingCsv), each requested
/// when the previous one has arrived, so the sensor sets the pace. The live
/// readings come from the session's live poll, the same as the Health Check
/// page's.
class StreamCommand
{
public:
    static constexpr std::chrono::milliseconds WatchInterval{500};
    /// How often the count of lines that were not readings is told while
    /// they go on.
    static constexpr std::chrono::milliseconds ComplaintInterval{10000};

    StreamCommand(CliSession &session, bool live, std::optional<int> count, QTextStream &out, QTextStream &err);

    /// A port that goes away is waited for, and the stream goes on with the
    /// same sensor; otherwise the loss ends the command.
    void setReconnect(bool reconnect) { m_reconnect = reconnect; }

    /// Prints the header and the rows; the exit status. A request that
    /// gets no answer within the time-out is a CliError; a data line that
    /// does not convert is reported on standard error and not counted.
    /// A stop (Ctrl+C) ends the stream after the rows already printed.
    QCoro::Task<int> run(StopToken stop);

private:
    /// One data request; the reply as delivered, or nothing when stopped.
    QCoro::Task<std::optional<QString>> request(StopToken stop);
    /// The live readings, rows as the poll publishes them.
    QCoro::Task<int> streamLive(StopToken stop);
    /// The port went away: said once, then the same sensor is waited for;
    /// false when stopped meanwhile.
    QCoro::Task<bool> lost(StopToken stop);

    CliSession &m_session;
    bool m_live = false;
    std::optional<int> m_count;
    QTextStream &m_out;
    QTextStream &m_err;
    /// Waits for the port's device and the same sensor on it; false when
    /// stopped meanwhile.
    QCoro::Task<bool> waitForTheSameSensor(StopToken stop);

    /// A data line that is not a reading: the first is told, those after
    /// it counted.
    void complain(const QString &problem);
    /// The count of the complaints not yet told, when there are any.
    void endComplaints();
    /// Another sensor on the port: said once while it stays there.
    void tellAnotherSensor(const SensorIdentity &other, const SensorIdentity &own);

    bool m_reconnect = false;
    bool m_complaining = false;
    qint64 m_untold = 0;
    QElapsedTimer m_sinceTold;
    std::optional<SensorIdentity> m_toldOther;
};
