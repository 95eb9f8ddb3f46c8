// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppSettings.h"

#include "PasswordHash.h"
#include "SettingsError.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>

#include <cmath>
#include <limits>

namespace {
// Keeps the application's settings in QSettings stores and checks values strictly as they are
// read. One store serves ordinary reads and writes, while a second, optional one is consulted just
// for the advanced word's hash. Typed getters go through toInteger, toDecimal or readSwitch,
// because a store may hand back text, a number or a list for the same key. Soft getters answer
// with a fallback or nothing, whereas readStartupValues throws SettingsError. Setters end in sync
// so that a change reaches the store at once.
const QString Organisation = QStringLiteral("Quarn Technology");
const QString Application = QStringLiteral("VerroLink");

// Bool and floating-point variants are not listed, so toInteger refuses them instead of rounding
// or reading true as 1.
bool isIntegerType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString missing(const QString &key)
{
    return QStringLiteral("Setting \"%1\" is missing").arg(key);
}
} // namespace

AppSettings::AppSettings(std::unique_ptr<QSettings> settings, std::unique_ptr<QSettings> installation)
    : m_settings(std::move(settings))
    , m_installation(std::move(installation))
{
}

// Defaulted here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
AppSettings::~AppSettings() = default;

std::unique_ptr<AppSettings> AppSettings::openDefault()
{
#ifdef Q_OS_WIN
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope,
                                                Organisation, Application);
#else
    // With user scope, QSettings looks in the system-wide file for a key the user's file lacks,
    // but writes to the user's file.
    auto settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                Organisation, Application);
#endif
    return std::make_unique<AppSettings>(std::move(settings), openInstallation());
}

std::unique_ptr<QSettings> AppSettings::openInstallation()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope, Organisation,
                                       Application);
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::SystemScope, Organisation,
                                       Application);
#endif
}

std::optional<int> AppSettings::storedPort() const
{
    return toInteger(m_settings->value(QStringLiteral("Comport")));
}

void AppSettings::writePort(int n)
{
    m_settings->setValue(QStringLiteral("Comport"), n);
    m_settings->sync();
}

bool AppSettings::readSwitch(const QString &key, bool fallback) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return fallback;
    // Compares as text because an INI file returns "false" where a bool was written. Just "false"
    // in any case and "0" turn the switch off, so "FALSE" is off, while "no" or an empty text
    // counts as on.
    return value.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 && value.toString() != u"0";
}

void AppSettings::writeSwitch(const QString &key, bool on)
{
    m_settings->setValue(key, on);
    m_settings->sync();
}

bool AppSettings::reconnectAutomatically() const
{
    return readSwitch(QStringLiteral("Reconnect"), true);
}

void AppSettings::setReconnectAutomatically(bool on)
{
    writeSwitch(QStringLiteral("Reconnect"), on);
}

bool AppSettings::terminalTimestamps() const
{
    return readSwitch(QStringLiteral("Terminal/Timestamps"), false);
}

bool AppSettings::terminalHexadecimal() const
{
    return readSwitch(QStringLiteral("Terminal/Hexadecimal"), false);
}

void AppSettings::setTerminalView(bool timestamps, bool hexadecimal)
{
    // Not synced here: the sync inside writeSwitch on the next line flushes both values together.
    m_settings->setValue(QStringLiteral("Terminal/Timestamps"), timestamps);
    writeSwitch(QStringLiteral("Terminal/Hexadecimal"), hexadecimal);
}

QStringList AppSettings::terminalCommands() const
{
    // An absent key gives an empty list, and a value that comes back as one plain text becomes a
    // list of one command.
    return m_settings->value(QStringLiteral("Terminal/Commands")).toStringList();
}

void AppSettings::setTerminalCommands(const QStringList &commands)
{
    m_settings->setValue(QStringLiteral("Terminal/Commands"), commands);
    m_settings->sync();
}

// Each value is assigned before the next is read, which is what leaves the earlier fields filled
// in when a later one throws. Reordering the reads changes which error is reported first.
void AppSettings::readStartupValues(StartupValues &values) const
{
    const QString privKey = QStringLiteral("PrivPword");
    const QVariant priv = m_settings->value(privKey);
    // Absence is no error for this key: the field keeps what the caller had in it.
    if (priv.isValid()) {
        // An INI value with an unquoted comma comes back as a list: not a text.
        if (priv.typeId() != QMetaType::QString)
            throw SettingsError(QStringLiteral("Setting \"%1\" is not a text").arg(privKey));
        values.PrivPword = priv.toString();
    }
    values.CsvCount = readInteger(QStringLiteral("CsvCount"));
    values.ConfigOffset = readInteger(QStringLiteral("ConfigOffset"));
    values.ConfigLen = readInteger(QStringLiteral("ConfigLen"));

    const QString calKey = QStringLiteral("CalFac");
    const QVariant cal = m_settings->value(calKey);
    if (!cal.isValid())
        throw SettingsError(missing(calKey));
    // toDecimal would refuse a non-text value too; testing here first gives it a message of its
    // own, apart from text that is no number.
    if (cal.typeId() != QMetaType::QString)
        throw SettingsError(QStringLiteral("Setting \"%1\" is not a text").arg(calKey));
    const auto calFac = toDecimal(cal);
    if (!calFac)
        throw SettingsError(
            QStringLiteral("Setting \"%1\": '%2' is not a valid number").arg(calKey, cal.toString()));
    values.CalFac = *calFac;
}

qint32 AppSettings::readInteger(const QString &key) const
{
    const QVariant v = m_settings->value(key);
    if (!v.isValid())
        throw SettingsError(missing(key));
    const auto n = toInteger(v);
    if (!n)
        throw SettingsError(QStringLiteral("Setting \"%1\" is not an integer").arg(key));
    return *n;
}

QString AppSettings::advancedWordHash() const
{
    // Reads the installation store directly, so an entry of the same name in the user's INI file
    // has no effect. A missing store, a missing key and a value that is not text all give the
    // empty result.
    if (!m_installation)
        return {};
    const QVariant v = m_installation->value(QLatin1String(AdvancedWordKey));
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

std::optional<qint32> AppSettings::toInteger(const QVariant &v)
{
    qint64 n = 0;
    if (isIntegerType(v)) {
        bool ok = false;
        n = v.toLongLong(&ok);
        // Unsigned 64-bit values are refused whatever their size, since one above the signed range
        // could not be held in n.
        if (!ok || v.typeId() == QMetaType::ULongLong)
            return std::nullopt;
    } else if (v.typeId() == QMetaType::QString) {
        // Ten digits are enough for any 32-bit value and can't overflow 64 bits. "2147483648"
        // passes this pattern but fails the range test below; an eleven-digit text fails here,
        // even with leading zeros.
        static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,10}$"));
        const QString text = v.toString().trimmed();
        if (!whole.match(text).hasMatch())
            return std::nullopt;
        n = text.toLongLong();
    } else {
        return std::nullopt;
    }
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(n);
}

std::optional<double> AppSettings::toDecimal(const QVariant &v)
{
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString text = v.toString().trimmed();
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = text.toDouble(&ok);
    // A well-formed text can still be too large for a double, such as "1e400".
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

bool AppSettings::writeAdvancedWord(QSettings &target, const QString &word, int iterations)
{
    if (word.isEmpty())
        return false;
    target.setValue(QLatin1String(AdvancedWordKey), PasswordHash::create(word, iterations));
    // setValue may only change the copy in memory, so status is asked after sync, when a failed
    // write has shown itself.
    target.sync();
    return target.status() == QSettings::NoError;
}
