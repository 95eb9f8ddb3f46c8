// SPDX-License-Identifier: GPL-3.0-or-later
// Time per exchange with verrolink-sim on a local pseudo-terminal against
// the same sensor over loopback TCP: served by verrolink-sim itself with
// RFC 2217 and raw, and by ser2net over RFC 2217 in front of the
// pseudo-terminal when ser2net is installed. The simulator answers at once
// (--instant), so what is measured is what the port and the network add.
//
//   bench_network [exchanges]      (default 500 per port)
#include "PortFactory.h"
#include "SensorLink.h"
#include "SerialPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

QString binaryDir()
{
    const QString dir = qEnvironmentVariable("VERROLINK_BINARY_DIR");
    return dir.isEmpty() ? QStringLiteral(VERROLINK_BINARY_DIR) : dir;
}

/// A helper program kept running while its port is measured.
struct Server {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString port;

    ~Server()
    {
        process->kill();
        process->waitForFinished(3000);
    }
};

/// verrolink-sim with arguments; its first line of output names its port.
std::unique_ptr<Server> startSimulator(const QStringList &arguments)
{
    auto server = std::make_unique<Server>();
    server->process->start(binaryDir() + QStringLiteral("/src/sim/verrolink-sim"),
                           QStringList{QStringLiteral("--instant")} + arguments);
    if (!server->process->waitForStarted(5000))
        return nullptr;
    while (!server->process->canReadLine()) {
        if (!server->process->waitForReadyRead(5000))
            return nullptr;
    }
    server->port = QString::fromLocal8Bit(server->process->readLine()).trimmed();
    return server;
}

/// ser2net on a free loopback port in front of device; null without ser2net.
std::unique_ptr<Server> startSer2net(const QString &device, const QTemporaryDir &dir)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ser2net"), {"/usr/sbin", "/usr/bin"});
    if (program.isEmpty())
        return nullptr;
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 tcpPort = probe.serverPort();
    probe.close();
    QFile config(dir.filePath(QStringLiteral("ser2net.yaml")));
    if (!config.open(QIODevice::WriteOnly))
        return nullptr;
    config.write(QStringLiteral("connection: &sensor\n  accepter: telnet(rfc2217),tcp,127.0.0.1,%1\n"
                                "  connector: serialdev,%2,9600n81,local\n")
                     .arg(tcpPort)
                     .arg(device)
                     .toUtf8());
    config.close();
    auto server = std::make_unique<Server>();
    server->process->start(program, {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-P"),
                                     dir.filePath(QStringLiteral("pid")), QStringLiteral("-c"), config.fileName()});
    if (!server->process->waitForStarted(5000))
        return nullptr;
    // Listening shows as the port being taken.
    for (int i = 0; i < 500; ++i) {
        QTcpServer taken;
        if (!taken.listen(QHostAddress::LocalHost, tcpPort)) {
            server->port = QStringLiteral("rfc2217://127.0.0.1:%1").arg(tcpPort);
            return server;
        }
        taken.close();
        server->process->waitForFinished(10);
    }
    return nullptr;
}

struct Measured {
    QString label;
    QList<double> ms;
};

QCoro::Task<bool> measure(Measured &m, const QString &portName, int exchanges)
{
    SensorLink link;
    link.setPort(PortFactory::create(portName));
    link.port().open();
    ExchangeRequest request;
    request.command = "C";
    request.receiver = Receiver::ConfigStringPkt;
    // The first exchange also waits for the line to be set up.
    if (!(co_await link.exchange(request)).arrived())
        co_return false;
    QElapsedTimer clock;
    for (int i = 0; i < exchanges; ++i) {
        clock.start();
        if (!(co_await link.exchange(request)).arrived())
            co_return false;
        m.ms << double(clock.nsecsElapsed()) / 1e6;
    }
    co_return true;
}

void report(Measured &m)
{
    std::sort(m.ms.begin(), m.ms.end());
    double sum = 0;
    for (const double v : m.ms)
        sum += v;
    const auto at = [&m](double q) { return m.ms[qsizetype(q * double(m.ms.size() - 1))]; };
    std::printf("%-38s %6lld  mean %7.3f  median %7.3f  p95 %7.3f  max %7.3f ms\n", qPrintable(m.label),
                static_cast<long long>(m.ms.size()), sum / double(m.ms.size()), at(0.5), at(0.95), m.ms.last());
}

QCoro::Task<> run(int exchanges)
{
    QTemporaryDir dir;
    const auto local = startSimulator({});
    const auto rfc2217 = startSimulator({QStringLiteral("--listen"), QStringLiteral("rfc2217://127.0.0.1:0")});
    const auto raw = startSimulator({QStringLiteral("--listen"), QStringLiteral("socket://127.0.0.1:0")});
    if (!local || !rfc2217 || !raw) {
        std::printf("verrolink-sim did not start\n");
        QCoreApplication::exit(1);
        co_return;
    }
    const auto ser2net = startSer2net(local->port, dir);

    QList<std::pair<QString, QString>> ports{{QStringLiteral("local pseudo-terminal"), local->port},
                                             {QStringLiteral("verrolink-sim over RFC 2217"), rfc2217->port},
                                             {QStringLiteral("verrolink-sim over raw TCP"), raw->port}};
    if (ser2net)
        ports.append({QStringLiteral("ser2net RFC 2217 -> pseudo-terminal"), ser2net->port});
    else
        std::printf("(ser2net not found: its row is left out)\n");

    std::printf("exchanges \"C\" -> configuration reply, %d per port\n", exchanges);
    int status = 0;
    for (const auto &[label, name] : ports) {
        Measured m{label, {}};
        if (co_await measure(m, name, exchanges)) {
            report(m);
        } else {
            std::printf("%-38s failed\n", qPrintable(label));
            status = 1;
        }
    }
    QCoreApplication::exit(status);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int exchanges = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    run(exchanges);
    return app.exec();
}
