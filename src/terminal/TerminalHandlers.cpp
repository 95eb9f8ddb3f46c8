// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalHandlers.h"

#include "ProductionCalibration.h"
#include "TerminalCommands.h"

TerminalHandlers::TerminalHandlers(Session &session, SensorReader &reader, TerminalPage &terminal,
                                   ProductionPage &production, TerminalLog &log,
                                   TerminalFiles::StatusText statusText, QObject *parent)
    : QObject(parent)
    , m_commands(new TerminalCommands(session, reader, terminal, production, log, this))
    , m_files(new TerminalFiles(session, terminal, log, std::move(statusText), this))
    , m_calibration(new ProductionCalibration(session, production, this))
{
}
