// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TerminalFiles.h"

#include <QObject>

class SensorSession;
class TerminalControls;
class TerminalLog;
class TerminalPage;

/// The handlers of the Terminal page, built and connected together: the
/// entry and the poll buttons, and the log file and the export.
class TerminalHandlers : public QObject
{
    Q_OBJECT

public:
    TerminalHandlers(SensorSession &session, TerminalPage &terminal, TerminalLog &log,
                     TerminalFiles::StatusText statusText, QObject *parent = nullptr);

    TerminalControls &commands() const { return *m_commands; }
    TerminalFiles &files() const { return *m_files; }

private:
    TerminalControls *m_commands = nullptr;
    TerminalFiles *m_files = nullptr;
};
