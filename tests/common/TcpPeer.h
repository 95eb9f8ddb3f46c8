// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

/// The server's end of a network port under test: listens on a free
/// loopback port, takes one client, and lets the test read what came and
/// write what the server says.
class TcpPeer
{
public:
    TcpPeer() { m_server.listen(QHostAddress::LocalHost, 0); }

    quint16 port() const { return m_server.serverPort(); }
    QString name(const char *scheme) const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(port());
    }

    /// Waits up to timeoutMs for the client.
    bool accept(int timeoutMs = 3000)
    {
        if (!m_client && QTest::qWaitFor([this] { return m_server.hasPendingConnections(); }, timeoutMs))
            m_client = m_server.nextPendingConnection();
        return m_client != nullptr;
    }
    /// What the client sent, waiting up to timeoutMs for at least count bytes.
    QByteArray read(qsizetype count, int timeoutMs = 3000)
    {
        static_cast<void>(QTest::qWaitFor(
            [this, count] {
                if (m_client)
                    m_received += m_client->readAll();
                return m_received.size() >= count;
            },
            timeoutMs));
        return std::exchange(m_received, {});
    }
    /// Waits until the client has sent text (or timeoutMs passed); gives
    /// everything received so far.
    QByteArray readUntil(const QByteArray &text, int timeoutMs = 3000)
    {
        static_cast<void>(QTest::qWaitFor(
            [this, &text] {
                if (m_client)
                    m_received += m_client->readAll();
                return m_received.contains(text);
            },
            timeoutMs));
        return std::exchange(m_received, {});
    }
    void write(const QByteArray &bytes)
    {
        if (m_client) {
            m_client->write(bytes);
            m_client->flush();
        }
    }
    void closeClient()
    {
        if (m_client)
            m_client->close();
    }
    bool clientGone()
    {
        return !m_client || m_client->state() == QAbstractSocket::UnconnectedState;
    }

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_received;
};
