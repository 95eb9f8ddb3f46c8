// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TerminalFiles.h"

#include <QObject>

class ProductionCalibration;
class ProductionPage;
class SensorReader;
class TerminalCommands;
class TerminalLog;
class TerminalPage;
struct Session;

/// The handlers of the Terminal and Production pages, built and connected
/// together: commands and polls, the log file and the export, and the
/// production calibration.
class TerminalHandlers : public QObject
{
    Q_OBJECT

public:
    TerminalHandlers(Session &session, SensorReader &reader, TerminalPage &terminal, ProductionPage &production,
                     TerminalLog &log, TerminalFiles::StatusText statusText, QObject *parent = nullptr);

    TerminalCommands &commands() const { return *m_commands; }
    TerminalFiles &files() const { return *m_files; }
    ProductionCalibration &calibration() const { return *m_calibration; }

private:
    TerminalCommands *m_commands = nullptr;
    TerminalFiles *m_files = nullptr;
    ProductionCalibration *m_calibration = nullptr;
};
