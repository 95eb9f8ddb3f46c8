// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "OffsetCalibration.h"
#include "StopToken.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

struct Session;

/// The system offset calibration: it programs the default factor, reads ten
/// error samples from the sensor in its jig, and programs the factor worked
/// out of them; the arithmetic is OffsetCalibration's. A user action on the
/// link, the same for the Production page, the console's calibrate and a
/// station's sockets. Each line of its report goes to the model as it is
/// known; the run ends with its one record.
class OffsetCalibrationRun
{
public:
    static constexpr std::chrono::milliseconds DefaultSettle{100};
    /// The record's reason when the port went away mid-way.
    static inline const QString LostReason = QStringLiteral("the sensor's port went away during the run");

    enum class Ending {
        /// The factor went out whole.
        Written,
        /// The samples did not give a factor: the default one stays.
        NotWritten,
        /// Cancelled (the window closing): nothing more was sent.
        Cancelled,
        /// The link was refused (closing): nothing was sent.
        Refused,
    };

    struct Result {
        Ending ending = Ending::Refused;
        QStringList report;
        std::optional<int> factor;
        std::optional<quint32> averageError;
        /// Why the factor was not written; empty when it was.
        QString reason;
        /// The run's samples and figures, once it has begun.
        std::optional<OffsetCalibration> calibration;
    };

    struct Options {
        /// What a cancel means to the one who runs it, for the record.
        QString cancelledReason = QStringLiteral("the window was closed during the run");
        /// A caller that proves the factor (by reading it back) keeps the
        /// record of a run that wrote it, with what the proof said.
        bool recordWritten = true;
    };

    explicit OffsetCalibrationRun(Session &session);

    /// The calibration data packet as delivered: its first five characters
    /// become CalText.
    void CalDataPktStringPacket(const QString &text);
    /// The run, with the installation's CalFac. A run that gives no factor
    /// tells the user abortMessage() before it ends.
    QCoro::Task<Result> run(Options options);
    QCoro::Task<Result> run();
    /// A run is on its way (from the moment it waits for the link).
    bool isRunning() const { return m_running; }

private:
    /// Appends the report's lines that the model has not had yet, up to
    /// upTo lines in all (all of them for -1).
    void publishReport(const QStringList &report, qsizetype upTo = -1);
    /// The run's one record, for whoever keeps records.
    void reportRun(const OffsetCalibration &run, ActionRecord::Outcome outcome, const QString &reason) const;

    Session &m_session;
    qsizetype m_published = 0;
    bool m_running = false;
};
