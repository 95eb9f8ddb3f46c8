// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordOrigin.h"

#include <QCoreApplication>
#include <QSettings>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

// Collects station name, login name and application version, read anew at each call.
RecordOrigin RecordOrigin::current()
{
    // The default QSettings takes its place from the organisation and application names, which
    // must be set before.
    const QSettings settings;
    return fromSettings(settings);
}

RecordOrigin RecordOrigin::fromSettings(const QSettings &settings)
{
    RecordOrigin origin;
    origin.station = settings.value(QLatin1String(StationKey)).toString().trimmed();
    // Tested after trimming, so a setting of blanks also falls back to the host name.
    if (origin.station.isEmpty())
        origin.station = QSysInfo::machineHostName();
    origin.operatorName = loginName();
    origin.applicationVersion = QCoreApplication::applicationVersion();
    return origin;
}

QString RecordOrigin::loginName()
{
#ifdef Q_OS_UNIX
    // The account the program runs as, which a changed environment
    // variable cannot disguise.
    if (const passwd *account = ::getpwuid(::geteuid()); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
#endif
    // Reached when the system names no account; the first variable that is not empty wins.
    for (const char *variable : {"USERNAME", "USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return QString();
}
