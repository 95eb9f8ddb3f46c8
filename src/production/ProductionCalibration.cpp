// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProductionCalibration.h"

#include "ActionReports.h"
#include "CalDataPacket.h"
#include "ControlsDisabled.h"
#include "HandlerGuard.h"
#include "LinkOwner.h"
#include "OffsetCalibration.h"
#include "ProductionPage.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorPoll.h"
#include "Session.h"
#include "SessionModel.h"
#include "Waits.h"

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
    connect(m_page.BtnCalOffset(), &QPushButton::clicked, this,
            [this] { runGuarded(m_session.prompts, BtnCalOffsetClick()); });
    connect(m_page.BtnTestCal(), &QPushButton::clicked, this,
            [this] { runGuarded(m_session.prompts, BtnTestCalClick()); });
}

// Leaves the parsed sample in the session's shared CalText, where BtnCalOffsetClick() picks it up
// straight after the call.
void ProductionCalibration::CalDataPktStringPacket(const QString &text)
{
    m_session.model.state().CalText = CalDataPacket::calText(text);
}

QCoro::Task<> ProductionCalibration::BtnTestCalClick()
{
    // Lives in the coroutine's frame, so it lasts until the poll has finished and not just until
    // the first suspension.
    const ControlsDisabled own{m_page.BtnTestCal()};
    co_await SensorPoll(m_session).run();
}

// Programs the default factor first, then collects the samples and sends the resulting command, if
// there is one. The action scope stays in the frame for the whole run, the final message included.
QCoro::Task<> ProductionCalibration::BtnCalOffsetClick()
{
    const ControlsDisabled own{m_page.BtnCalOffset()};
    const ActivityScope action = m_session.owner.begin(ActivityKind::UserAction, QStringLiteral("Calibrate"));
    // Without the link, nothing has been sent yet and the previous report is still on the page.
    if (!co_await action.acquire())
        co_return;
    const StopToken stop = action.stop();
    SensorLink &link = m_session.link;
    SensorState &state = m_session.model.state();

    link.send(OffsetCalibration::defaultCommand().toLatin1());
    link.sendTerminator();
    // Only a cancel cuts this pause short; a graceful stop lets the sensor settle. Leaving here
    // records nothing, since no run exists yet.
    if (!co_await paceFor(DefaultSettle, stop))
        co_return;

    m_page.REcalData()->clear();
    // Goes with the clear above: showReport() appends from this index on, so an old count would
    // swallow the first lines of the new report.
    m_shownLines = 0;
    // A first sample that does not arrive repeats what CalText still holds.
    OffsetCalibration run(state.CalFac, state.CalText);
    showReport(run.report());
    ExchangeRequest sample;
    sample.receiver = Receiver::CalDataPkt;
    // A missing sample uses up its turn and is not asked for again, so an uncancelled run makes
    // exactly SampleCount exchanges.
    for (int i = 0; i < OffsetCalibration::SampleCount; ++i) {
        // An empty command asks the sensor for one sample.
        const ExchangeResult reply = co_await link.exchange(sample, stop);
        // The window is going: nothing more is sent, nothing shown.
        if (reply.cancelled()) {
            reportRun(run, ActionRecord::Outcome::Aborted, QStringLiteral("the window was closed during the run"));
            co_return;
        }
        if (reply.arrived()) {
            CalDataPktStringPacket(reply.text());
            run.addSample(state.CalText);
        } else {
            run.addMissingSample();
        }
        // Taken back from the run after both branches, so the shared state also follows it when no
        // packet came and CalDataPktStringPacket() was not called.
        state.CalText = run.CalText();
        showReport(run.report());
    }

    const QStringList report = run.report();
    const std::optional<QString> command = run.command();
    if (!command) {
        // The default factor programmed first stays in the sensor.
        showReport(report);
        // Recorded before the message is awaited, so the record does not depend on the user
        // answering it.
        reportRun(run, ActionRecord::Outcome::Aborted, OffsetCalibration::verdictText(run.verdict()));
        co_await m_session.prompts.message(OffsetCalibration::abortMessage(), QStringLiteral("Error"),
                                           PromptService::Buttons::Ok, stop);
        co_return;
    }
    showReport(report, report.size() - ClosingLines);
    link.send(command->toLatin1());
    link.sendTerminator();
    showReport(report);
    reportRun(run, ActionRecord::Outcome::Pass, {});
}

void ProductionCalibration::reportRun(const OffsetCalibration &run, ActionRecord::Outcome outcome,
                                   const QString &reason) const
{
    ActionReports::productionCalibration(m_session.model, run, outcome, reason);
}

// Appends only lines not shown yet, so earlier lines of a growing report must stay as they were.
// With 3 lines shown and a report of 8, an upTo of 6 adds indexes 3 to 5, and a negative upTo then
// adds 6 and 7. An upTo below the shown count adds nothing and removes nothing.
void ProductionCalibration::showReport(const QStringList &report, qsizetype upTo)
{
    const qsizetype end = upTo < 0 ? report.size() : qMin(upTo, report.size());
    for (; m_shownLines < end; ++m_shownLines)
        m_page.REcalData()->appendPlainText(report.at(m_shownLines));
}
