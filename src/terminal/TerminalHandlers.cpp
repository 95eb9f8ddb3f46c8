// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalHandlers.h"

#include "SensorSession.h"
#include "TerminalControls.h"

// Creates both handlers as children of this object, so Qt deletes them with it; the file handler
// gets session.parts() instead of the whole session.
TerminalHandlers::TerminalHandlers(SensorSession &session, TerminalPage &terminal, TerminalLog &log,
                                   TerminalFiles::StatusText statusText, QObject *parent)
    : QObject(parent)
    , m_commands(new TerminalControls(session, terminal, this))
    , m_files(new TerminalFiles(session.parts(), terminal, log, std::move(statusText), this))
{
}
