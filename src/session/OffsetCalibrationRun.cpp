// SPDX-License-Identifier: GPL-3.0-or-later
#include "OffsetCalibrationRun.h"

#include "ActionReports.h"
#include "CalDataPacket.h"
#include "LinkError.h"
#include "LinkOwner.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"
#include "Waits.h"

#include <QScopeGuard>

namespace {

/// The last lines of a successful run's report, published once the command
/// went out: the command and "Calibration sequence successful".
constexpr qsizetype ClosingLines = 2;

} // namespace

OffsetCalibrationRun::OffsetCalibrationRun(Session &session)
    : m_session(session)
{
}

void OffsetCalibrationRun::CalDataPktStringPacket(const QString &text)
{
    m_session.model.setCalText(CalDataPacket::calText(text));
}

QCoro::Task<OffsetCalibrationRun::Result> OffsetCalibrationRun::run()
{
    return run(Options{});
}

QCoro::Task<OffsetCalibrationRun::Result> OffsetCalibrationRun::run(Options options)
{
    Result result;
    m_running = true;
    const auto over = qScopeGuard([this] { m_running = false; });
    const ActivityScope action = m_session.owner.begin(ActivityKind::UserAction, QStringLiteral("Calibrate"));
    if (!co_await action.acquire())
        co_return result;
    const StopToken stop = action.stop();
    SensorLink &link = m_session.link;
    SessionModel &model = m_session.model;

    result.ending = Ending::Cancelled;
    // A first sample that does not arrive repeats what CalText still holds.
    OffsetCalibration run(model.state().CalFac, model.state().CalText);
    bool recorded = false;
    const auto record = [&](ActionRecord::Outcome outcome, const QString &reason) {
        recorded = true;
        reportRun(run, outcome, reason);
    };
    try {
        if (!co_await link.write(OffsetCalibration::defaultCommand().toLatin1(), stop)
            || !co_await paceFor(DefaultSettle, stop))
            co_return result;

        model.clearProductionReport();
        m_published = 0;
        publishReport(run.report());
        ExchangeRequest sample;
        sample.receiver = Receiver::CalDataPkt;
        for (int i = 0; i < OffsetCalibration::SampleCount; ++i) {
            // An empty command asks the sensor for one sample.
            const ExchangeResult reply = co_await link.exchange(sample, stop);
            // The window is going: nothing more is sent, nothing shown.
            if (reply.cancelled()) {
                record(ActionRecord::Outcome::Aborted, options.cancelledReason);
                result.report = run.report();
                result.calibration = run;
                co_return result;
            }
            if (reply.arrived()) {
                CalDataPktStringPacket(reply.text());
                run.addSample(model.state().CalText);
            } else {
                run.addMissingSample();
            }
            model.setCalText(run.CalText());
            publishReport(run.report());
        }

        result.report = run.report();
        result.calibration = run;
        result.factor = run.CalibrationFactor();
        if (run.isComplete())
            result.averageError = run.average();
        const std::optional<QString> command = run.command();
        if (!command) {
            // The default factor programmed first stays in the sensor.
            result.ending = Ending::NotWritten;
            result.reason = OffsetCalibration::verdictText(run.verdict());
            publishReport(result.report);
            record(ActionRecord::Outcome::Aborted, result.reason);
            co_await m_session.prompts.message(OffsetCalibration::abortMessage(), QStringLiteral("Error"),
                                               PromptService::Buttons::Ok, stop);
            co_return result;
        }
        publishReport(result.report, result.report.size() - ClosingLines);
        // The factor goes out whole or not at all: a close that comes now
        // waits for it, as the wire is this run's.
        const QByteArray line = command->toLatin1();
        const bool sent = co_await link.write(line, stop);
        if (!sent) {
            record(ActionRecord::Outcome::Aborted, options.cancelledReason);
            co_return result;
        }
        result.ending = Ending::Written;
        publishReport(result.report);
        if (options.recordWritten)
            record(ActionRecord::Outcome::Pass, {});
    } catch (const LinkError &) {
        // A port gone mid-way still ends the run with its one record.
        if (!recorded)
            reportRun(run, ActionRecord::Outcome::Aborted, LostReason);
        throw;
    }
    co_return result;
}

void OffsetCalibrationRun::publishReport(const QStringList &report, qsizetype upTo)
{
    const qsizetype end = upTo < 0 ? report.size() : qMin(upTo, report.size());
    for (; m_published < end; ++m_published)
        m_session.model.appendProductionReport(report.at(m_published));
}

void OffsetCalibrationRun::reportRun(const OffsetCalibration &run, ActionRecord::Outcome outcome,
                                     const QString &reason) const
{
    ActionReports::productionCalibration(m_session.model, run, outcome, reason);
}
