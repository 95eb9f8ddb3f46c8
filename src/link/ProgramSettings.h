// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QString>

/// Where every program of the package keeps its settings: organisation
/// "Quarn Technology", application "VerroLink"; on Windows in the registry,
/// elsewhere in the INI file "VerroLink.ini" (the user's, falling back to the
/// system-wide one). Called first thing in each program, so that a
/// QSettings made anywhere (the port map, the records' server) reads the
/// same file the application's own settings are in.
inline void useProgramSettings()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quarn Technology"));
    QCoreApplication::setApplicationName(QStringLiteral("VerroLink"));
#ifndef Q_OS_WIN
    QSettings::setDefaultFormat(QSettings::IniFormat);
#endif
}
