// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProductionCalibration.h"

#include "ControlsDisabled.h"
#include "HandlerGuard.h"
#include "ProductionPage.h"
#include "SensorPoll.h"
#include "SensorSession.h"

#include <QPlainTextEdit>
#include <QPushButton>

ProductionCalibration::ProductionCalibration(SensorSession &session, ProductionPage &page, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_page(page)
{
    connect(m_page.BtnCalOffset(), &QPushButton::clicked, this,
            [this] { runGuarded(m_session.prompts(), BtnCalOffsetClick()); });
    connect(m_page.BtnTestCal(), &QPushButton::clicked, this,
            [this] { runGuarded(m_session.prompts(), BtnTestCalClick()); });
    connect(&m_session.model(), &SessionModel::productionReportAppended, m_page.REcalData(),
            &QPlainTextEdit::appendPlainText);
}

QCoro::Task<> ProductionCalibration::BtnTestCalClick()
{
    const ControlsDisabled own{m_page.BtnTestCal()};
    co_await SensorPoll(m_session.parts()).run();
}

QCoro::Task<> ProductionCalibration::BtnCalOffsetClick()
{
    const ControlsDisabled own{m_page.BtnCalOffset()};
    co_await m_session.calibration().run();
}
