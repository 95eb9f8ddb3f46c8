// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProductionPage.h"

#include "FormBuilder.h"
#include "Session.h"
#include "SessionModel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the offset calibration controls inside one titled group and ties the report view to the
// session's model. The buttons get no click handlers here; other code reaches them through the
// accessors. Text comes into the view through the model's signals.
ProductionPage::ProductionPage(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TabSheet9"));

    m_group =
        FormBuilder::group(this, QStringLiteral("GrpCalOffset"), QStringLiteral("Calculate System Offset"));
    auto *column = new QVBoxLayout(m_group);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(4);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    m_btnCalOffset = FormBuilder::button(m_group, QStringLiteral("BtnCalOffset"), QStringLiteral("Calibrate"), 80);
    m_btnTestCal = FormBuilder::button(m_group, QStringLiteral("BtnTestCal"), QStringLiteral("Test"), 80);
    buttons->addWidget(m_btnCalOffset);
    buttons->addWidget(m_btnTestCal);
    buttons->addStretch(1);
    column->addLayout(buttons);

    // Read-only stops typing by the user, while text appended by the program still gets in.
    m_reCalData = new QPlainTextEdit(m_group);
    m_reCalData->setObjectName(QStringLiteral("REcalData"));
    m_reCalData->setReadOnly(true);
    m_reCalData->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_reCalData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(m_reCalData, 1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->addWidget(m_group);

    // Replies shown in the terminal's history are listed here too.
    connect(&m_session.model, &SessionModel::terminalReplyAppended, m_reCalData, &QPlainTextEdit::appendPlainText);
    // Clearing empties the whole view, so terminal replies listed among the report's lines go with
    // it.
    connect(&m_session.model, &SessionModel::productionReportCleared, m_reCalData, &QPlainTextEdit::clear);
}
