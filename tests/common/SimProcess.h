// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PortMap.h"

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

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
        static const QRegularExpression logLine(QStringLiteral("^\\[\\s*([0-9.]+) ms\\] ?(.*)$"));
        m_pending += m_process.readAllStandardError();
        QList<Logged> lines;
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const auto match = logLine.match(QString::fromLatin1(m_pending.left(end)));
            m_pending.remove(0, end + 1);
            if (match.hasMatch())
                lines.append({match.captured(1).toDouble(), match.captured(2)});
        }
        return lines;
    }

private:
    QProcess m_process;
    QString m_device;
    QByteArray m_savedPorts;
    QByteArray m_pending;
};
