// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ConfigWriter.h"
#include "StopToken.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class FileDialogs;
class MainMenu;
class QWidget;
class SensorSession;

/// "&Save Configuration..." keeps the connected sensor's configuration in a
/// file; "&Load Configuration..." shows how the sensor differs from a file
/// and, once the user agrees, writes the differing values and reads the
/// sensor back. Load is offered in write mode only, like Program.
class ConfigurationFiles : public QObject
{
    Q_OBJECT

public:
    enum class FileDialog { Save, Load };
    /// Asks for a file name; empty when the user cancels. Tests answer here.
    using FileChooser = std::function<QString(FileDialog dialog, const QString &suggestion)>;

    static inline const QString FileFilter =
        QStringLiteral("VerroLink configuration (*.vlcfg);;All files (*)");

    /// window parents the dialogs.
    ConfigurationFiles(SensorSession &session, MainMenu &menu, QWidget &window);
    ~ConfigurationFiles() override;

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    /// User actions on the link once a file is chosen.
    QCoro::Task<> SaveConfiguration1Click();
    QCoro::Task<> LoadConfiguration1Click();

    /// "AAB-123456.vlcfg": a file name for the sensor last identified.
    static QString suggestedName(const QString &typeCode, const QString &sensorId);

private:
    QCoro::Task<QString> chooseFile(FileDialog dialog, QString suggestion);
    /// Detection with the identity query, as after any write; false when it
    /// failed (detection has told the user).
    QCoro::Task<bool> readSensor(StopToken stop);
    QCoro::Task<> showError(QString text, StopToken stop);
    /// The load's one record.
    void reportLoad(const QString &path, const QStringList &differences, const QStringList &commands,
                    std::optional<bool> matched, const QString &reason);

    SensorSession &m_session;
    ConfigWriter m_writer;
    FileChooser m_chooser;
    std::unique_ptr<FileDialogs> m_dialogs;
};
