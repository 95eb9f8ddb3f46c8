// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <memory>
#include <optional>

class QSettings;

/// The values read once at start-up, in their reading order.
struct StartupValues {
    QString PrivPword;
    qint32 CsvCount = 0;
    qint32 ConfigOffset = 0;
    qint32 ConfigLen = 0;
    double CalFac = 0.0;
};

/// The application's settings: the user's (which fall back to the
/// installation's) and the installation's own, which alone may hold the
/// advanced-mode word. Knows the rules for each value; needs no window.
class AppSettings
{
public:
    static constexpr const char *AdvancedWordKey = "AdvancedWord";

    /// settings is read and written; installation (may be null) only read
    /// for the advanced-mode word.
    AppSettings(std::unique_ptr<QSettings> settings, std::unique_ptr<QSettings> installation);
    ~AppSettings();

    /// The platform's places: the machine-wide registry key on Windows; on
    /// other systems the user's INI file falling back to the system-wide one.
    static std::unique_ptr<AppSettings> openDefault();
    /// The system-wide store, where --set-advanced-word writes.
    static std::unique_ptr<QSettings> openInstallation();

    /// "Comport" when it holds an integer; nothing when absent or of another kind.
    std::optional<int> storedPort() const;
    /// Writes "Comport"; a failure is ignored, as closing must not stop on it.
    void writePort(int n);

    /// "Reconnect": whether a port that went away is watched for and the
    /// session resumed when it is back. On unless set to false.
    bool reconnectAutomatically() const;
    void setReconnectAutomatically(bool on);

    /// "Terminal/Timestamps" and "Terminal/Hexadecimal": how the terminal's
    /// history is shown. Off unless set to true.
    bool terminalTimestamps() const;
    bool terminalHexadecimal() const;
    void setTerminalView(bool timestamps, bool hexadecimal);

    /// "Terminal/Commands": the commands typed into the terminal, oldest
    /// first, so that they can be recalled after a restart.
    QStringList terminalCommands() const;
    void setTerminalCommands(const QStringList &commands);

    /// Reads "PrivPword", "CsvCount", "ConfigOffset", "ConfigLen" and "CalFac"
    /// in that order into values. Throws SettingsError at the first value that
    /// is absent or of the wrong kind; the values before it stay filled in.
    void readStartupValues(StartupValues &values) const;

    /// The stored hash of the advanced-mode word; empty when none is configured.
    QString advancedWordHash() const;

    /// An integer is a whole decimal number (an INI file holds text) that fits 32 bits.
    static std::optional<qint32> toInteger(const QVariant &v);
    /// A decimal number written with "." and no group separators, finite.
    static std::optional<double> toDecimal(const QVariant &v);

    /// Stores the hash of word as the advanced-mode word in target. False when
    /// the word is empty or the store cannot be written.
    static bool writeAdvancedWord(QSettings &target, const QString &word, int iterations);

    QSettings &settings() const { return *m_settings; }

private:
    qint32 readInteger(const QString &key) const;
    /// A switch: "false" or "0" is off, any other value on, fallback when absent.
    bool readSwitch(const QString &key, bool fallback) const;
    void writeSwitch(const QString &key, bool on);

    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<QSettings> m_installation;
};
