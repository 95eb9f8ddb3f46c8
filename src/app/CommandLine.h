// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/// What the command line asks for. Parsing needs no application object, so
/// the choice between a windowed and a console run is made from it.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool setAdvancedWord = false;
    bool simulate = false;
    /// The simulated sensor's type code; empty for the simulator's default.
    QString simulateType;
    /// --station: the production station window instead of the main window.
    bool station = false;
    /// --port P, repeatable: the station's ports as given.
    QStringList stationPorts;
    /// Where --set-advanced-word writes instead of the system-wide settings.
    QString settingsFile;
    /// --port: a device path or a serial device server's port name
    /// (rfc2217://HOST:PORT, socket://HOST:PORT) that stands for the kept
    /// port during this run; empty when not given.
    QString port;
    /// Set when the arguments are not understood.
    QString error;

    /// True when the run needs no window.
    bool isConsoleRun() const { return help || version || setAdvancedWord || !error.isEmpty(); }

    static CommandLine parse(const QStringList &arguments);
    static QString helpText();
};
