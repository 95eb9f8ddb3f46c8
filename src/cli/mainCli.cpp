// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliCommands.h"
#include "CliOptions.h"
#include "InterruptWatch.h"
#include "ReportCommand.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

// The console companion of the application: no window, no display needed.
int main(int argc, char **argv)
{
    const auto app = ReportCommand::makeApplication(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quarn Technology"));
    QCoreApplication::setApplicationName(QStringLiteral("VerroLink"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VERROLINK_VERSION));
    QLocale::setDefault(QLocale::c());

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const CliOptions options = CliOptions::parse(arguments);

    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    InterruptWatch interrupt;
    CliCommands commands(options, in, out, err);
    commands.setStopCondition([&interrupt] { return interrupt.interrupted(); });
    const int status = commands.run();
    out.flush();
    err.flush();
    return status;
}
