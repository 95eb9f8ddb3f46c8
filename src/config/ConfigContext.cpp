// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigContext.h"

#include "ConfigWriter.h"
#include "ManualSetupPage.h"
#include "PromptService.h"
#include "RecordFactory.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionModel.h"

// Gives configuration code short calls onto the session, the writer, the manual setup page and the
// twin rows. The readers ask the session's model anew each time, while changeConfig() hands a
// changed configuration back to it. reportWrite() comes last in a write, once the outcome of a
// reread, if there was one, is known.
const SensorConfig &ConfigContext::config() const
{
    return session.model.state().Config;
}

void ConfigContext::changeConfig(const std::function<void(SensorConfig &)> &change) const
{
    // The change works on a copy, so the model gets one setConfig() however many fields differ,
    // and keeps its old configuration if the change throws.
    SensorConfig changed = config();
    change(changed);
    session.model.setConfig(changed);
}

const SensorTypeFlags &ConfigContext::type() const
{
    return session.model.state().Type;
}

const Sensor &ConfigContext::sensor() const
{
    return session.model.state().sensor();
}

bool ConfigContext::isRotary() const
{
    return session.model.state().Type.IsRotary;
}

bool ConfigContext::pwmOutput() const
{
    return config().Mode.isSet(ModeFlags::OutputKind0);
}

bool ConfigContext::outputAsCount() const
{
    return session.model.outputAsCount();
}

bool ConfigContext::manualSetupActive() const
{
    return session.model.isActive(Page::ManualSetup);
}

bool ConfigContext::autoSetupActive() const
{
    return session.model.isActive(Page::AutoSetup);
}

bool ConfigContext::terminalActive() const
{
    return session.model.isActive(Page::Terminal);
}

ActivityScope ConfigContext::userAction(const QString &name) const
{
    return session.owner.begin(ActivityKind::UserAction, name);
}

QCoro::Task<bool> ConfigContext::reread(bool skipIdentify, StopToken stop) const
{
    return writer.reread(skipIdentify, std::move(stop));
}

// The text is taken by value because the coroutine may outlive the caller's string while the
// message is open.
QCoro::Task<> ConfigContext::error(QString text, StopToken stop) const
{
    co_await session.prompts.message(text, QStringLiteral("Error"), PromptService::Buttons::Ok, stop);
}

const OutputLimitRow &ConfigContext::manualRow(LimitRow row) const
{
    switch (row) {
    case LimitRow::Top:
        return manual.topLimitRow();
    case LimitRow::Bottom:
        return manual.bottomLimitRow();
    // Leaves the switch for the return below it, so every path yields a row.
    case LimitRow::Dropout:
        break;
    }
    return manual.dropoutRow();
}

const OutputLimitRow &ConfigContext::twinRow(LimitRow row) const
{
    switch (row) {
    case LimitRow::Top:
        return twins.top;
    case LimitRow::Bottom:
        return twins.bottom;
    case LimitRow::Dropout:
        break;
    }
    return twins.dropout;
}

void ConfigContext::reportWrite(const QString &parameter, const QString &before, const QString &after,
                                std::optional<bool> rereadMatched) const
{
    SessionModel &model = session.model;
    RecordFactory::ConfigurationWrite values{parameter, before, after, writer.takeSent(), rereadMatched,
                                             model.state().ConfigText};
    // Only a reread that was made and differed is a failure; without a reread the write is
    // recorded as a pass.
    const bool failed = rereadMatched && !*rereadMatched;
    model.reportAction(RecordFactory::configurationWrite(
        model.recordedSensor(), values, failed ? ActionRecord::Outcome::Fail : ActionRecord::Outcome::Pass,
        failed ? QStringLiteral("the sensor reports another value after the write") : QString()));
}
