// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalHandlers.h"

#include "TerminalCommands.h"

// Creates both handler objects as children of this one, so Qt deletes them with it; only the files
// handler receives the log and statusText.
TerminalHandlers::TerminalHandlers(Session &session, Detection &detection, TerminalPage &terminal, TerminalLog &log,
                                   TerminalFiles::StatusText statusText, QObject *parent)
    : QObject(parent)
    , m_commands(new TerminalCommands(session, detection, terminal, this))
    , m_files(new TerminalFiles(session, terminal, log, std::move(statusText), this))
{
}
