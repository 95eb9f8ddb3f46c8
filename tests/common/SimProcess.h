// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PortMap.h"

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <csignal>
#include <utility>

/// verrolink-sim serving the simulated sensor on a pseudo-terminal, mapped
/// to port 1 while it lives, so that the real serial stack talks to it.
class SimProcess
{
public:
    static QString binaryDir()
    {
        const QString dir = qEnvironmentVariable("VERROLINK_BINARY_DIR");
        return dir.isEmpty() ? QStringLiteral(VERROLINK_BINARY_DIR) : dir;
    }

    /// Starts the simulator with arguments; device() is empty when it did
    /// not come up.
    explicit SimProcess(const QStringList &arguments = {})
    {
        m_savedPorts = qgetenv(PortMap::EnvironmentVariable);
        m_process.start(binaryDir() + QStringLiteral("/src/sim/verrolink-sim"), arguments);
        if (!m_process.waitForStarted(5000) || !QTest::qWaitFor([this] { return m_process.canReadLine(); }, 5000))
            return;
        const QString device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        if (!device.startsWith(QLatin1String("/dev/")))
            return;
        m_device = device;
        qputenv(PortMap::EnvironmentVariable, QByteArray("1=") + m_device.toLocal8Bit());
    }

    ~SimProcess()
    {
        qputenv(PortMap::EnvironmentVariable, m_savedPorts);
        m_process.kill();
        m_process.waitForFinished(3000);
    }

    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    const QString &device() const { return m_device; }

    /// Sends a POSIX signal to the simulator (SIGUSR1 unplugs, SIGUSR2 plugs in).
    void sendSignal(int signalNumber) { ::kill(pid_t(m_process.processId()), signalNumber); }

    /// Asks the simulator to end, as a shell's kill does; true when it
    /// ended by itself with exit status 0.
    bool terminate(int timeoutMs = 5000)
    {
        m_process.terminate();
        return m_process.waitForFinished(timeoutMs) && m_process.exitStatus() == QProcess::NormalExit
            && m_process.exitCode() == 0;
    }

    /// One command line as a simulator started with --log wrote it to its
    /// standard error: "[   12.345 ms] V".
    struct Logged {
        double atMs = 0;
        QString line;
    };

    /// The command lines logged since the last call; a line still being
    /// written waits for the next call.
    QList<Logged> takeLogged()
    {
        readStandardError();
        return std::exchange(m_logged, {});
    }

    /// The other lines of standard error since the last call, such as
    /// "verrolink-sim: unplugged"; a line still being written waits.
    QStringList takeMessages()
    {
        readStandardError();
        return std::exchange(m_messages, {});
    }

private:
    void readStandardError()
    {
        static const QRegularExpression logLine(QStringLiteral("^\\[\\s*([0-9.]+) ms\\] ?(.*)$"));
        m_pending += m_process.readAllStandardError();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromLatin1(m_pending.left(end));
            m_pending.remove(0, end + 1);
            const auto match = logLine.match(line);
            if (match.hasMatch())
                m_logged.append({match.captured(1).toDouble(), match.captured(2)});
            else
                m_messages.append(line);
        }
    }

    QProcess m_process;
    QString m_device;
    QByteArray m_savedPorts;
    QByteArray m_pending;
    QList<Logged> m_logged;
    QStringList m_messages;
};
