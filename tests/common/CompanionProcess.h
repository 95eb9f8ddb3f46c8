// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SimProcess.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

/// verrolink-cli of this build run to its end as a process: what it printed
/// and how it ended.
struct CompanionRun {
    /// The exit status; -1 when it did not end by itself within 30 s or crashed.
    int status = -1;
    QString out;
    QString err;
    qint64 elapsedMs = 0;

    /// Runs it with env and arguments, input on its standard input. With
    /// pumpEvents the test's event loop runs meanwhile, for a peer of the
    /// test's own that the program talks to.
    static CompanionRun of(const QProcessEnvironment &env, const QStringList &arguments, const QByteArray &input = {},
                           bool pumpEvents = false)
    {
        QProcess process;
        process.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        process.start(program(), arguments);
        CompanionRun run;
        if (!process.waitForStarted(5000))
            return run;
        process.write(input);
        process.closeWriteChannel();
        const bool ended = pumpEvents
                               ? QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 30000)
                               : process.waitForFinished(30000);
        if (!ended) {
            process.kill();
            process.waitForFinished(3000);
            return run;
        }
        run.elapsedMs = clock.elapsed();
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    static QString program() { return SimProcess::binaryDir() + QStringLiteral("/src/cli/verrolink-cli"); }
};
