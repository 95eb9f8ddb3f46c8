// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigurationFiles.h"

#include "ActionReports.h"
#include "BusyIndicator.h"
#include "ConfigFields.h"
#include "ConfigFile.h"
#include "ConfigFileError.h"
#include "ConfigTransfer.h"
#include "HandlerGuard.h"
#include "LinkOwner.h"
#include "MainMenu.h"
#include "QtFileDialogs.h"
#include "SessionModel.h"
#include "SensorSession.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Saves the connected sensor's configuration to a file and loads one back into the sensor, as
// coroutines started from two menu items. Both ask for the file first, then acquire a user action
// on the session's owner and read the sensor again, so they work from current values. Loading goes
// on to compare, ask, write the differences, read back and compare once more. The session's model
// holds the sensor state that each reading refreshes, and a load's outcome is recorded once
// writing has begun.
DecodingContext contextOf(const SensorState &state)
{
    return DecodingContext{state.Type, ConfigDescription::modelOf(state.sensor()), state.ConfigOffset};
}

// Words a sensor type for messages. A missing name becomes "sensor of unknown type", and the code
// follows in brackets when there is one, as in "sensor of unknown type (AAB)".
QString typeText(const SensorIdentity &identity)
{
    const QString name = identity.TypeName.isEmpty() ? QStringLiteral("sensor of unknown type") : identity.TypeName;
    return identity.TypeCode.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, identity.TypeCode);
}

} // namespace

// The window becomes the QObject parent and so deletes this object. The session is held by
// reference and has to outlive it.
ConfigurationFiles::ConfigurationFiles(SensorSession &session, MainMenu &menu, QWidget &window)
    : QObject(&window)
    , m_session(session)
    , m_writer(session.parts(), session.detection())
    , m_dialogs(std::make_unique<QtFileDialogs>(&window))
{
    PromptService &prompts = session.prompts();
    connect(menu.SaveConfiguration1(), &QAction::triggered, this,
            [this, &prompts] { runGuarded(prompts, SaveConfiguration1Click()); });
    connect(menu.LoadConfiguration1(), &QAction::triggered, this,
            [this, &prompts] { runGuarded(prompts, LoadConfiguration1Click()); });
    // Load writes a whole configuration as Program does, and the access
    // mode offers both together.
    menu.LoadConfiguration1()->setEnabled(menu.Program1()->isEnabled());
    // The signal reports changes only, which is why the present state is copied once just before.
    connect(menu.Program1(), &QAction::enabledChanged, menu.LoadConfiguration1(), &QAction::setEnabled);
}

// Each run of characters outside letters, digits, "_" and "-" becomes a single "_", so "AAB" and
// "12/ 34" give "AAB-12_34" plus the suffix. Empty parts are dropped without leaving a stray "-",
// and "sensor" stands in when both are empty.
QString ConfigurationFiles::suggestedName(const QString &typeCode, const QString &sensorId)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]+"));
    QStringList parts;
    for (const QString &part : {typeCode, sensorId}) {
        const QString safe = QString(part).replace(unsafe, QStringLiteral("_"));
        if (!safe.isEmpty())
            parts << safe;
    }
    if (parts.isEmpty())
        parts << QStringLiteral("sensor");
    return parts.join(u'-') + u'.' + ConfigFile::Suffix;
}

// Defined here because FileDialogs is only forward-declared in the header, and deleting it needs
// the complete type.
ConfigurationFiles::~ConfigurationFiles() = default;

// The suggestion is passed by value: the coroutine may suspend while the dialog is open, and a
// reference could outlive the caller's string.
QCoro::Task<QString> ConfigurationFiles::chooseFile(FileDialog dialog, QString suggestion)
{
    // A chooser that has been set answers instead of the dialogs, which are then not opened at
    // all.
    if (m_chooser)
        co_return m_chooser(dialog, suggestion);
    FileDialogs::Request request;
    request.filters = FileFilter.split(QStringLiteral(";;"));
    std::optional<QString> chosen;
    if (dialog == FileDialog::Save) {
        request.title = QStringLiteral("Save Configuration");
        request.start = QDir::home().filePath(suggestion);
        request.defaultSuffix = ConfigFile::Suffix;
        chosen = co_await m_dialogs->askSaveFileName(request);
    } else {
        request.title = QStringLiteral("Load Configuration");
        request.start = QDir::homePath();
        chosen = co_await m_dialogs->askOpenFileName(request);
    }
    // A cancelled dialog yields no value and becomes an empty path, which both callers take as the
    // sign to leave quietly.
    co_return chosen.value_or(QString());
}

QCoro::Task<bool> ConfigurationFiles::readSensor(StopToken stop)
{
    // Lives in the coroutine's frame, so it lasts across the suspension until the sensor has
    // answered.
    BusyScope busy(m_session.busy());
    m_session.check().stop();
    co_return co_await m_session.detection().InterrogateSensor(false, stop);
}

QCoro::Task<> ConfigurationFiles::showError(QString text, StopToken stop)
{
    co_await m_session.prompts().message(text, QStringLiteral("Error"), PromptService::Buttons::Ok, stop);
}

QCoro::Task<> ConfigurationFiles::SaveConfiguration1Click()
{
    // Held by reference: the suggested name uses the last known identity, while the file is
    // written from the same state after readSensor has refreshed it.
    const SensorState &state = m_session.model().state();
    const QString path =
        co_await chooseFile(FileDialog::Save, suggestedName(state.Identity.TypeCode, state.Identity.SensorId));
    if (path.isEmpty())
        co_return;
    // Begun only after the file is chosen, so an open dialog does not keep the link from other
    // activities. The scope lasts to the end of the coroutine.
    const ActivityScope action = m_session.owner().begin(ActivityKind::UserAction, QStringLiteral("Save Configuration"));
    if (!co_await action.acquire())
        co_return;
    const StopToken stop = action.stop();
    // What the sensor holds now: the Set buttons change it without reading it back.
    if (!co_await readSensor(stop))
        co_return;
    // The error is carried out of the handler because co_await is not allowed inside a catch
    // block.
    std::optional<QString> failure;
    try {
        ConfigFile::fromSensor(state, QDateTime::currentDateTimeUtc()).save(path);
    } catch (const ConfigFileError &e) {
        failure = e.message();
    }
    ActionReports::configurationSaved(m_session.model(), path, failure);
    if (failure)
        co_await showError(QStringLiteral("The configuration was not saved: %1.").arg(*failure), stop);
}

// matched has three states: true when the read-back equals the file, false when it differs or
// could not be read, and no value when the load was stopped before the read-back.
void ConfigurationFiles::reportLoad(const QString &path, const QStringList &differences, const QStringList &commands,
                                    std::optional<bool> matched, const QString &reason)
{
    ActionReports::loadConfiguration(m_session.model(), path, differences, commands, matched, reason);
}

QCoro::Task<> ConfigurationFiles::LoadConfiguration1Click()
{
    // Checked again here, because the slot can be called without going through the menu item.
    if (!m_session.model().writeMode())
        co_return;
    const QString path = co_await chooseFile(FileDialog::Load, QString());
    if (path.isEmpty())
        co_return;
    const QString name = QFileInfo(path).fileName();
    ConfigFile file;
    std::optional<QString> failure;
    try {
        // The file is read before the link is taken, so an unreadable one is reported without any
        // traffic to the sensor. No action exists yet, hence the empty stop token in the message
        // below.
        file = ConfigFile::load(path);
    } catch (const ConfigFileError &e) {
        failure = e.message();
    }
    if (failure) {
        co_await showError(QStringLiteral("The configuration was not loaded: %1.").arg(*failure), {});
        co_return;
    }

    const ActivityScope action = m_session.owner().begin(ActivityKind::UserAction, QStringLiteral("Load Configuration"));
    if (!co_await action.acquire())
        co_return;
    const StopToken stop = action.stop();
    // The differences are those of the sensor as it is now.
    if (!co_await readSensor(stop))
        co_return;
    const SensorState &state = m_session.model().state();
    // Has to come before the comparison, which needs a configuration text that can be taken apart
    // into fields.
    if (const auto problem = ConfigFields::problem(state.ConfigText)) {
        co_await showError(
            QStringLiteral("The sensor's configuration cannot be compared with a file: %1.").arg(*problem), stop);
        co_return;
    }
    // Compared after readSensor, so the type is that of the sensor connected now, not of one
    // identified earlier.
    if (file.identity.TypeCode != state.Identity.TypeCode) {
        co_await showError(QStringLiteral("%1 holds the configuration of a %2, but the connected sensor is a %3. "
                                          "Nothing was written.")
                               .arg(name, typeText(file.identity), typeText(state.Identity)),
                           stop);
        co_return;
    }
    // Kept as a list of its own because the read-back later changes state, while the record still
    // needs the differences as they were before writing.
    const QList<ConfigTransfer::Difference> before =
        ConfigTransfer::differences(state.ConfigText, file.configText, contextOf(state));
    PromptService &prompts = m_session.prompts();
    if (before.isEmpty()) {
        co_await prompts.message(QStringLiteral("The sensor already matches %1. Nothing was written.").arg(name),
                                 QStringLiteral("Information"), PromptService::Buttons::Ok, stop);
        co_return;
    }
    const PromptService::Answer answer = co_await prompts.message(
        QStringLiteral("Write these values of %1 into the sensor?\n\n%2")
            .arg(name, ConfigTransfer::lines(before).join(u'\n')),
        QStringLiteral("Warning"), PromptService::Buttons::OkCancel, stop);
    // Up to this point nothing has been written, so leaving here makes no record. From the write
    // onwards, each way out calls reportLoad.
    if (answer != PromptService::Answer::Ok)
        co_return;

    // Declared outside the block because the reports below need it. The block ends the busy scope
    // before readSensor opens its own.
    QStringList commands;
    {
        BusyScope busy(m_session.busy());
        commands = co_await ConfigTransfer(m_session.parts(), m_writer)
                       .writeDifferences(state.ConfigText, file.configText, stop);
    }
    // Tested before reading back: values may already have been written, so the load is still
    // recorded, but no message is shown.
    if (stop.cancelled()) {
        reportLoad(path, ConfigTransfer::lines(before), commands, std::nullopt,
                   QStringLiteral("the window was closed during the load"));
        co_return;
    }
    // Every page shows what the sensor reports now, as after any write.
    if (!co_await readSensor(stop)) {
        reportLoad(path, ConfigTransfer::lines(before), commands, false,
                   QStringLiteral("the sensor was not read back"));
        co_return;
    }
    // Judges the result by what the sensor reports, not by the commands sent. The context is built
    // afresh, since the read-back may have changed the state it is taken from. An empty list means
    // success: matched is true and the reason is empty.
    const QList<ConfigTransfer::Difference> after =
        ConfigTransfer::differences(state.ConfigText, file.configText, contextOf(state));
    reportLoad(path, ConfigTransfer::lines(before), commands, after.isEmpty(),
               after.isEmpty() ? QString() : QStringLiteral("the sensor does not match the file after loading"));
    if (after.isEmpty()) {
        co_await prompts.message(QStringLiteral("The sensor now matches %1.").arg(name),
                                 QStringLiteral("Information"), PromptService::Buttons::Ok, stop);
        co_return;
    }
    // Lists only the differences that remain, so with three values to write and one not taken
    // over, the user sees that one.
    co_await showError(QStringLiteral("The sensor does not match %1 after loading:\n\n%2")
                           .arg(name, ConfigTransfer::lines(after).join(u'\n')),
                       stop);
}
