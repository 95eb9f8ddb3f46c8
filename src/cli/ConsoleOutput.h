// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTextStream;

/// What a command prints is part of what it does: output that could not be
/// written (standard output on a full disk, a closed pipe's file) fails the
/// command, however well the rest went.
namespace ConsoleOutput {

/// Flushes out; throws CliError, naming the reason, when any write to it
/// failed, now or since it was opened.
void flush(QTextStream &out);

} // namespace ConsoleOutput
