// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TerminalFiles.h"

#include <QObject>

class Detection;
class TerminalCommands;
class TerminalLog;
class TerminalPage;
struct Session;

/// The handlers of the Terminal page, built and connected together: the
/// commands and polls, and the log file and the export.
class TerminalHandlers : public QObject
{
    Q_OBJECT

public:
    TerminalHandlers(Session &session, Detection &detection, TerminalPage &terminal, TerminalLog &log,
                     TerminalFiles::StatusText statusText, QObject *parent = nullptr);

    TerminalCommands &commands() const { return *m_commands; }
    TerminalFiles &files() const { return *m_files; }

private:
    TerminalCommands *m_commands = nullptr;
    TerminalFiles *m_files = nullptr;
};
