// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigurationFiles.h"

#include "BusyIndicator.h"
#include "ConfigFields.h"
#include "ConfigFile.h"
#include "ConfigFileError.h"
#include "ConfigTransfer.h"
#include "DetectionServices.h"
#include "HandlerGuard.h"
#include "MainMenu.h"
#include "TFrmMain.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

DecodingContext contextOf(const SensorState &state)
{
    return DecodingContext{state.Type, ConfigDescription::modelOf(state.sensor()), state.ConfigOffset};
}

QString typeText(const SensorIdentity &identity)
{
    const QString name = identity.TypeName.isEmpty() ? QStringLiteral("sensor of unknown type") : identity.TypeName;
    return identity.TypeCode.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, identity.TypeCode);
}

} // namespace

ConfigurationFiles::ConfigurationFiles(TFrmMain &window)
    : QObject(&window)
    , m_window(window)
    , m_writer(window.session(), window.detection().detector())
{
    MainMenu &menu = window.menu();
    PromptService &prompts = window.prompts();
    connect(menu.SaveConfiguration1(), &QAction::triggered, this,
            [this, &prompts] { runGuarded(prompts, [this] { SaveConfiguration1Click(); }); });
    connect(menu.LoadConfiguration1(), &QAction::triggered, this,
            [this, &prompts] { runGuarded(prompts, [this] { LoadConfiguration1Click(); }); });
    // Load writes a whole configuration as Program does, and the access
    // mode offers both together.
    menu.LoadConfiguration1()->setEnabled(menu.Program1()->isEnabled());
    connect(menu.Program1(), &QAction::enabledChanged, menu.LoadConfiguration1(), &QAction::setEnabled);
}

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

QString ConfigurationFiles::chooseFile(FileDialog dialog, const QString &suggestion)
{
    if (m_chooser)
        return m_chooser(dialog, suggestion);
    if (dialog == FileDialog::Save)
        return QFileDialog::getSaveFileName(&m_window, QStringLiteral("Save Configuration"),
                                            QDir::home().filePath(suggestion), FileFilter);
    return QFileDialog::getOpenFileName(&m_window, QStringLiteral("Load Configuration"), QDir::homePath(),
                                        FileFilter);
}

bool ConfigurationFiles::readSensor()
{
    Session &session = m_window.session();
    BusyScope busy(session.busy);
    session.flags.GraphRunning = false;
    session.link.stopCheckTimer();
    m_window.detection().detector().reread(false);
    return !session.link.flags().CommsFailed;
}

void ConfigurationFiles::showError(const QString &text)
{
    m_window.prompts().messageNow(text, QStringLiteral("Error"));
}

void ConfigurationFiles::SaveConfiguration1Click()
{
    const SensorState &state = m_window.state();
    const QString path = chooseFile(FileDialog::Save, suggestedName(state.Identity.TypeCode, state.Identity.SensorId));
    if (path.isEmpty())
        return;
    // What the sensor holds now: the Set buttons change it without reading it back.
    if (!readSensor())
        return;
    try {
        ConfigFile::fromSensor(state, QDateTime::currentDateTimeUtc()).save(path);
    } catch (const ConfigFileError &e) {
        showError(QStringLiteral("The configuration was not saved: %1.").arg(e.message()));
    }
}

void ConfigurationFiles::LoadConfiguration1Click()
{
    if (!m_window.isWriteMode())
        return;
    const QString path = chooseFile(FileDialog::Load, QString());
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    ConfigFile file;
    try {
        file = ConfigFile::load(path);
    } catch (const ConfigFileError &e) {
        showError(QStringLiteral("The configuration was not loaded: %1.").arg(e.message()));
        return;
    }

    // The differences are those of the sensor as it is now.
    if (!readSensor())
        return;
    const SensorState &state = m_window.state();
    if (const auto problem = ConfigFields::problem(state.ConfigText)) {
        showError(QStringLiteral("The sensor's configuration cannot be compared with a file: %1.").arg(*problem));
        return;
    }
    if (file.identity.TypeCode != state.Identity.TypeCode) {
        showError(QStringLiteral("%1 holds the configuration of a %2, but the connected sensor is a %3. "
                                 "Nothing was written.")
                      .arg(name, typeText(file.identity), typeText(state.Identity)));
        return;
    }
    const QList<ConfigTransfer::Difference> before =
        ConfigTransfer::differences(state.ConfigText, file.configText, contextOf(state));
    if (before.isEmpty()) {
        m_window.prompts().messageNow(QStringLiteral("The sensor already matches %1. Nothing was written.").arg(name),
                                   QStringLiteral("Information"));
        return;
    }
    const PromptService::Answer answer = m_window.prompts().messageNow(
        QStringLiteral("Write these values of %1 into the sensor?\n\n%2")
            .arg(name, ConfigTransfer::lines(before).join(u'\n')),
        QStringLiteral("Warning"), PromptService::Buttons::OkCancel);
    if (answer != PromptService::Answer::Ok)
        return;

    {
        BusyScope busy(m_window.session().busy);
        // Copies: a handler running inside the writes' delays may read the sensor.
        const QString sensorText = state.ConfigText;
        const QString storedText = file.configText;
        ConfigTransfer(m_window.session(), m_writer).writeDifferences(sensorText, storedText);
    }
    // Every page shows what the sensor reports now, as after any write.
    if (!readSensor())
        return;
    const QList<ConfigTransfer::Difference> after =
        ConfigTransfer::differences(state.ConfigText, file.configText, contextOf(state));
    if (after.isEmpty()) {
        m_window.prompts().messageNow(QStringLiteral("The sensor now matches %1.").arg(name),
                                   QStringLiteral("Information"));
        return;
    }
    showError(QStringLiteral("The sensor does not match %1 after loading:\n\n%2")
                  .arg(name, ConfigTransfer::lines(after).join(u'\n')));
}
