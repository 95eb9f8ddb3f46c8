// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "StopToken.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

class OffsetCalibration;
class ProductionPage;
struct Session;

/// The Production page's handlers. "Calibrate" is the system offset
/// calibration: it programs the default factor, reads ten error samples
/// from the sensor in its jig, and programs the factor worked out of them,
/// listing every step in REcalData; the arithmetic is OffsetCalibration's.
/// "Test" is the terminal's sensor poll. Both are user actions on the link.
class ProductionCalibration : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultSettle{100};

    ProductionCalibration(Session &session, ProductionPage &page, QObject *parent = nullptr);

    /// The calibration data packet as delivered: its first five characters
    /// become CalText.
    void CalDataPktStringPacket(const QString &text);
    QCoro::Task<> BtnCalOffsetClick();
    QCoro::Task<> BtnTestCalClick();

private:
    /// The run's one record, for whoever keeps records.
    void reportRun(const OffsetCalibration &run, ActionRecord::Outcome outcome, const QString &reason) const;
    /// Appends the report's lines that REcalData does not show yet, up to
    /// upTo lines in all (all of them for -1).
    void showReport(const QStringList &report, qsizetype upTo = -1);

    Session &m_session;
    ProductionPage &m_page;
    qsizetype m_shownLines = 0;
};
