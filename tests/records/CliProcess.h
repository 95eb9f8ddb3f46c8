// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordsUrl.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Starts a built program in a scratch environment, waits for it to end and hands back its exit
// status and output. A non-empty VERROLINK_BINARY_DIR in the environment takes precedence over the
// directory compiled in.
inline QString binaryPath(const QString &relative)
{
    const QString dir = qEnvironmentVariable("VERROLINK_BINARY_DIR");
    return (dir.isEmpty() ? QStringLiteral(VERROLINK_BINARY_DIR) : dir) + relative;
}

struct ProgramRun {
    // Stays -1 if the program did not start, ran too long or crashed, which no normal exit code of
    // 0 or above can be mistaken for.
    int status = -1;
    QString out;
    QString err;
};

/// A program run with its own settings and data folders, so the user's own
/// records and settings are never read.
inline ProgramRun run(const QString &program, const QStringList &arguments, const QString &scratch, const QString &recordsUrl)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch + QStringLiteral("/data"));
    // Null and empty differ: null removes a value inherited from the caller's environment, while
    // an empty string is passed on as set.
    if (recordsUrl.isNull())
        environment.remove(QLatin1String(RecordsUrl::EnvironmentVariable));
    else
        environment.insert(QLatin1String(RecordsUrl::EnvironmentVariable), recordsUrl);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun result;
    // After 60 seconds the default result is returned, without any output; QProcess kills a
    // program still running when it is destroyed.
    if (!process.waitForFinished(60000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

inline ProgramRun cli(const QStringList &arguments, const QString &scratch, const QString &recordsUrl)
{
    return run(binaryPath(QStringLiteral("/src/cli/verrolink-cli")), arguments, scratch, recordsUrl);
}

