// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliCommands.h"
#include "ProgramSettings.h"
#include "CliOptions.h"
#include "InterruptWatch.h"
#include "ReportCommand.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

/// The command to its end, then the event loop with it.
QCoro::Task<> runToExit(CliCommands &commands, std::optional<int> &status)
{
    status = co_await commands.run();
    QCoreApplication::exit(*status);
}

} // namespace

// The console companion of the application: no window, no display needed.
int main(int argc, char **argv)
{
    const auto app = ReportCommand::makeApplication(argc, argv);
    useProgramSettings();
    QCoreApplication::setApplicationVersion(QStringLiteral(VERROLINK_VERSION));
    QLocale::setDefault(QLocale::c());

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const CliOptions options = CliOptions::parse(arguments);

    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    InterruptWatch interrupt;
    StopSource stop;
    // Ctrl+C ends the waits at once; the command ends after the rows it printed.
    QObject::connect(&interrupt, &InterruptWatch::interruptedNow, app.get(), [&stop] { stop.cancel(); });
    CliCommands commands(options, in, out, err);
    commands.setStopToken(stop.token());
    std::optional<int> status;
    runToExit(commands, status);
    // A command that needed no waiting is over already; exit() then came
    // before the loop that it would end.
    const int code = status ? *status : app->exec();
    out.flush();
    err.flush();
    return code;
}
