// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTextStream;
struct CommandLine;

/// The runs that need no window: help, version, errors in the arguments and
/// storing the installation's advanced-mode word.
class ConsoleCommands
{
public:
    /// Returns the process exit code. The advanced-mode word is the first
    /// line of in; its hash goes to the command line's settings file, or to
    /// the system-wide settings when none is named.
    static int run(const CommandLine &commandLine, QTextStream &in, QTextStream &out, QTextStream &err);
};
