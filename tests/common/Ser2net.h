// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QList>

/// ser2net on loopback in front of a device, with a configuration of its
/// own: "rfc2217" (Telnet with COM port control) or "socket" (raw TCP), the
/// device's line opened at the given settings ("9600n81"). It can be
/// stopped and started again on the same TCP port.
class Ser2net
{
public:
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("ser2net"), {"/usr/sbin", "/usr/bin"}); }

    Ser2net(const char *scheme, const QString &device, const QString &line)
        : m_scheme(QLatin1String(scheme))
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        const QString accepter = m_scheme == QLatin1String("rfc2217") ? QStringLiteral("telnet(rfc2217),tcp") : QStringLiteral("tcp");
        QFile config(m_dir.filePath(QStringLiteral("ser2net.yaml")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(QStringLiteral("connection: &sensor\n"
                                        "  accepter: %1,127.0.0.1,%2\n"
                                        "  connector: serialdev,%3,%4,local\n"
                                        "  options:\n"
                                        "    kickolduser: true\n")
                             .arg(accepter)
                             .arg(m_port)
                             .arg(device, line)
                             .toUtf8());
        }
    }
    ~Ser2net() { stop(); }

    Ser2net(const Ser2net &) = delete;
    Ser2net &operator=(const Ser2net &) = delete;

    quint16 port() const { return m_port; }
    QString name() const { return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme).arg(m_port); }
    QString output() { return QString::fromLocal8Bit(m_output += m_process.readAll()); }

    /// Starts it and waits until it listens; false when it did not come up.
    bool start()
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Its own pid file and no UUCP lock, so that several can run at once.
        m_process.start(program(), {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-P"),
                                    m_dir.filePath(QStringLiteral("pid")), QStringLiteral("-c"),
                                    m_dir.filePath(QStringLiteral("ser2net.yaml"))});
        if (!m_process.waitForStarted(5000))
            return false;
        // Listening is seen as the port being taken, without a connection
        // that would open the device.
        return QTest::qWaitFor(
            [this] {
                if (m_process.state() != QProcess::Running)
                    return true;
                QTcpServer probe;
                return !probe.listen(QHostAddress::LocalHost, m_port);
            },
            5000)
            && m_process.state() == QProcess::Running;
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

private:
    QString m_scheme;
    QTemporaryDir m_dir;
    quint16 m_port = 0;
    QProcess m_process;
    QByteArray m_output;
};

/// The speeds a pseudo-terminal's line is set to, in order, as a test sees
/// them by looking at its device every few milliseconds.
class LineSpeedWatch
{
public:
    explicit LineSpeedWatch(const QString &device)
        : m_fd(::open(device.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {
        look();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(2);
    }
    ~LineSpeedWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool isValid() const { return m_fd >= 0; }
    speed_t now() const
    {
        termios tio{};
        return m_fd >= 0 && ::tcgetattr(m_fd, &tio) == 0 ? ::cfgetospeed(&tio) : B0;
    }
    /// Each speed seen, a repeat only after another.
    const QList<speed_t> &seen() const { return m_seen; }

private:
    void look()
    {
        const speed_t speed = now();
        if (m_seen.isEmpty() || m_seen.last() != speed)
            m_seen << speed;
    }

    int m_fd;
    QTimer m_timer;
    QList<speed_t> m_seen;
};
