// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCommands.h"

#include "AppSettings.h"
#include "CommandLine.h"
#include "PasswordHash.h"
#include "TFrmAbout.h"

#include <QSettings>
#include <QTextStream>

// Handles the first request that applies: a parse error, help, version, then storing the word read
// from in. Exit code 0 means done or nothing to do, 1 that the settings could not be written, 2
// that the arguments or the input were unusable. Each message is flushed before the return.
int ConsoleCommands::run(const CommandLine &commandLine, QTextStream &in, QTextStream &out, QTextStream &err)
{
    if (!commandLine.error.isEmpty()) {
        err << "verrolink: " << commandLine.error << "\n" << CommandLine::helpText();
        err.flush();
        return 2;
    }
    if (commandLine.help) {
        out << CommandLine::helpText();
        out.flush();
        return 0;
    }
    if (commandLine.version) {
        out << "VerroLink " << TFrmAbout::versionText() << "\n";
        out.flush();
        return 0;
    }
    if (!commandLine.setAdvancedWord)
        return 0;

    // At end of input this gives a null string, which the isEmpty test below turns into exit code
    // 2, like a blank line.
    QString word = in.readLine();
    // Only the line end goes: spaces inside or around the word are part of it.
    while (word.endsWith(QLatin1Char('\r')))
        word.chop(1);
    if (word.isEmpty()) {
        err << "verrolink: no advanced-mode word given on standard input\n";
        err.flush();
        return 2;
    }
    // A named file is opened as INI whatever the platform's native settings format is.
    std::unique_ptr<QSettings> target = commandLine.settingsFile.isEmpty()
                                            ? AppSettings::openInstallation()
                                            : std::make_unique<QSettings>(commandLine.settingsFile,
                                                                          QSettings::IniFormat);
    if (!AppSettings::writeAdvancedWord(*target, word, PasswordHash::DefaultIterations)) {
        err << "verrolink: cannot write " << target->fileName() << "\n";
        err.flush();
        return 1;
    }
    out << "Advanced-mode word stored in " << target->fileName() << "\n";
    out.flush();
    return 0;
}
