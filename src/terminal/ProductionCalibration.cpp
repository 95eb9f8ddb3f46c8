// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProductionCalibration.h"

#include "CalDataPacket.h"
#include "ControlsDisabled.h"
#include "HandlerGuard.h"
#include "OffsetCalibration.h"
#include "ProductionPage.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionFlags.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

/// The last lines of a successful run's report, shown once the command went
/// out: the command and "Calibration sequence successful".
constexpr qsizetype ClosingLines = 2;

} // namespace

ProductionCalibration::ProductionCalibration(Session &session, ProductionPage &page, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_page(page)
{
    connect(&m_session.link, &SensorLink::packetReceived, this, &ProductionCalibration::onPacket);
    connect(m_page.BtnCalOffset(), &QPushButton::clicked, this,
            [this] { runGuarded(m_session.prompts, [this] { BtnCalOffsetClick(); }); });
}

void ProductionCalibration::onPacket(Receiver receiver, const QByteArray &text)
{
    // Latin-1 keeps every byte one character, so the sign stays first.
    if (receiver == Receiver::CalDataPkt)
        CalDataPktStringPacket(QString::fromLatin1(text));
}

void ProductionCalibration::CalDataPktStringPacket(const QString &text)
{
    m_session.state.CalText = CalDataPacket::calText(text);
}

void ProductionCalibration::BtnCalOffsetClick()
{
    SensorLink &link = m_session.link;
    SensorState &state = m_session.state;
    m_session.flags.GraphRunning = false;
    const ControlsDisabled own{m_page.BtnCalOffset()};

    link.send(OffsetCalibration::defaultCommand().toLatin1());
    link.sendTerminator();
    link.delay(DefaultSettleMs);

    m_page.REcalData()->clear();
    m_shownLines = 0;
    // A first sample that does not arrive repeats what CalText still holds.
    OffsetCalibration run(state.CalFac, state.CalText);
    showReport(run.report());
    for (int i = 0; i < OffsetCalibration::SampleCount; ++i) {
        // An empty command asks the sensor for one sample.
        link.transact(Receiver::CalDataPkt, {});
        if (link.packetArrived(Receiver::CalDataPkt))
            run.addSample(state.CalText);
        else
            run.addMissingSample();
        state.CalText = run.CalText();
        showReport(run.report());
    }

    const QStringList report = run.report();
    const std::optional<QString> command = run.command();
    if (!command) {
        // The default factor programmed first stays in the sensor.
        showReport(report);
        m_session.prompts.messageNow(OffsetCalibration::abortMessage(), QStringLiteral("Error"));
        return;
    }
    showReport(report, report.size() - ClosingLines);
    link.send(command->toLatin1());
    link.sendTerminator();
    showReport(report);
}

void ProductionCalibration::showReport(const QStringList &report, qsizetype upTo)
{
    const qsizetype end = upTo < 0 ? report.size() : qMin(upTo, report.size());
    for (; m_shownLines < end; ++m_shownLines)
        m_page.REcalData()->appendPlainText(report.at(m_shownLines));
}
