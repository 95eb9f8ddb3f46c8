// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QObject>

class ProductionPage;
class SensorSession;

/// The Production page's handlers. "Calibrate" runs the session's system
/// offset calibration, whose report reaches REcalData through the model;
/// "Test" is the terminal's sensor poll. Both are user actions on the link.
class ProductionCalibration : public QObject
{
    Q_OBJECT

public:
    ProductionCalibration(SensorSession &session, ProductionPage &page, QObject *parent = nullptr);

    QCoro::Task<> BtnCalOffsetClick();
    QCoro::Task<> BtnTestCalClick();

private:
    SensorSession &m_session;
    ProductionPage &m_page;
};
