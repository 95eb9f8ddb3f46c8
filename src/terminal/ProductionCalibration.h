// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Receiver.h"

#include <QObject>
#include <QString>

class ProductionPage;
struct Session;

/// The Production page's system offset calibration: programs the default
/// factor, reads ten error samples from the sensor in its jig, and
/// programs the factor worked out of them, listing every step in REcalData.
/// The arithmetic is OffsetCalibration's.
class ProductionCalibration : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultSettleMs = 100;

    ProductionCalibration(Session &session, ProductionPage &page, QObject *parent = nullptr);

    /// The handler of CalDataPkt, given the packet as delivered: its first
    /// five characters become CalText. The link marks the packet as arrived.
    void CalDataPktStringPacket(const QString &text);
    void BtnCalOffsetClick();

private:
    void onPacket(Receiver receiver, const QByteArray &text);
    /// Appends the report's lines that REcalData does not show yet, up to
    /// upTo lines in all (all of them for -1).
    void showReport(const QStringList &report, qsizetype upTo = -1);

    Session &m_session;
    ProductionPage &m_page;
    qsizetype m_shownLines = 0;
};
