// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSettings.h"

#include "CliError.h"

#include <QRegularExpression>
#include <QSettings>

#include <cmath>
#include <limits>

namespace {

// Reads two numeric settings and refuses malformed ones instead of falling back to a default.
// readDefault() chooses the platform's store, which these two names identify, and passes it to
// read(), which works on any QSettings. A value has to be a single string, match a strict pattern
// and fit its type; otherwise notANumber() throws with the key and the value found.
const QString Organisation = QStringLiteral("Quarn Technology");
const QString Application = QStringLiteral("VerroLink");

/// An INI value as text; a list (an unquoted comma) or anything else is no number.
std::optional<QString> text(const QVariant &v)
{
    // QSettings splits an INI value at unquoted commas, so 1,5 arrives as a string list and is
    // turned down here rather than read as 1.
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed();
    return std::nullopt;
}

[[noreturn]] void notANumber(const QString &key, const QVariant &v)
{
    throw CliError(QStringLiteral("setting %1 '%2' is not a number").arg(key, v.toString()));
}

} // namespace

CliSettings CliSettings::read(QSettings &settings)
{
    CliSettings values;
    const QVariant offset = settings.value(QStringLiteral("ConfigOffset"));
    if (offset.isValid()) {
        static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,10}$"));
        const auto t = text(offset);
        bool ok = false;
        const qlonglong n = t ? t->toLongLong(&ok) : 0;
        // The missing text is tested first because the pattern needs it. Ten digits can still
        // exceed 32 bits: 2147483648 passes the pattern and the conversion but is one above the
        // largest qint32, so the range check rejects it.
        if (!t || !whole.match(*t).hasMatch() || !ok || n < std::numeric_limits<qint32>::min()
            || n > std::numeric_limits<qint32>::max())
            notANumber(QStringLiteral("ConfigOffset"), offset);
        values.ConfigOffset = qint32(n);
    }
    const QVariant calFac = settings.value(QStringLiteral("CalFac"));
    if (calFac.isValid()) {
        static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
        const auto t = text(calFac);
        if (!t || !decimal.match(*t).hasMatch() || !std::isfinite(t->toDouble()))
            notANumber(QStringLiteral("CalFac"), calFac);
        values.CalFac = t->toDouble();
    }
    return values;
}

CliSettings CliSettings::readDefault()
{
#ifdef Q_OS_WIN
    // The system scope reads the machine-wide registry entries only, without looking at the user's
    // own.
    QSettings settings(QSettings::NativeFormat, QSettings::SystemScope, Organisation, Application);
#else
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, Organisation, Application);
#endif
    return read(settings);
}
