// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

/// A slow network between a client and a server: a TCP relay on a free
/// loopback port that hands on each piece of each direction a fixed delay
/// after it came, in order. What each connection needs is kept until the
/// relay goes: a test makes only a few.
class DelayRelay : public QObject
{
public:
    DelayRelay(quint16 target, int delayMs)
        : m_target(target)
        , m_delayMs(delayMs)
    {
        m_clock.start();
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &DelayRelay::onConnection);
    }

    quint16 port() const { return m_server.serverPort(); }

private:
    struct Direction {
        QTcpSocket *from = nullptr;
        QTcpSocket *to = nullptr;
        std::deque<std::pair<qint64, QByteArray>> due;
        QTimer timer;
    };

    void onConnection()
    {
        QTcpSocket *client = m_server.nextPendingConnection();
        auto *server = new QTcpSocket(this);
        server->connectToHost(QHostAddress::LocalHost, m_target);
        server->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        wire(client, server);
        wire(server, client);
    }

    void wire(QTcpSocket *from, QTcpSocket *to)
    {
        auto &d = m_directions.emplace_back(std::make_unique<Direction>());
        d->from = from;
        d->to = to;
        d->timer.setSingleShot(true);
        d->timer.setTimerType(Qt::PreciseTimer);
        Direction *dir = d.get();
        connect(from, &QTcpSocket::readyRead, this, [this, dir] {
            dir->due.emplace_back(m_clock.elapsed() + m_delayMs, dir->from->readAll());
            schedule(*dir);
        });
        connect(&d->timer, &QTimer::timeout, this, [this, dir] { handOn(*dir); });
        // A side that goes closes the other once what it sent is through.
        connect(from, &QTcpSocket::disconnected, this, [this, dir] {
            QTimer::singleShot(m_delayMs + 1, dir->to, [to = dir->to] { to->disconnectFromHost(); });
        });
    }

    void schedule(Direction &d)
    {
        if (!d.due.empty() && !d.timer.isActive())
            d.timer.start(int(qMax<qint64>(0, d.due.front().first - m_clock.elapsed())));
    }

    void handOn(Direction &d)
    {
        while (!d.due.empty() && d.due.front().first <= m_clock.elapsed()) {
            d.to->write(d.due.front().second);
            d.due.pop_front();
        }
        schedule(d);
    }

    quint16 m_target;
    int m_delayMs;
    QElapsedTimer m_clock;
    QTcpServer m_server;
    std::vector<std::unique_ptr<Direction>> m_directions;
};
