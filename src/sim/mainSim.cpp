// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyPlugger.h"
#include "PtyServer.h"
#include "SignalPipe.h"
#include "SimOptions.h"
#include "SimNetServer.h"
#include "SimSensor.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <memory>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const SimOptions options = SimOptions::parse(arguments);
    if (options.help) {
        std::fputs(qPrintable(SimOptions::usage()), stdout);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "verrolink-sim: %s\n%s", qPrintable(options.error), qPrintable(SimOptions::usage()));
        return 2;
    }

    // Taken over before the device is announced: a client may signal as
    // soon as it has read it. Ending by a signal still removes the link.
    SignalPipe signalPipe({SIGUSR1, SIGUSR2, SIGTERM, SIGINT, SIGHUP});
    if (!signalPipe.isValid()) {
        std::fprintf(stderr, "verrolink-sim: cannot handle signals\n");
        return 1;
    }

    SimSensor sensor;
    options.applyTo(sensor);
    PtyServer server(sensor);
    server.setInstant(options.instant);
    server.setLogging(options.log);
    if (options.latencyMs)
        server.setReplyLatencyMs(*options.latencyMs);
    PtyPlugger plugger(server, sensor, options);
    if (!plugger.start()) {
        std::fprintf(stderr, "verrolink-sim: %s\n", qPrintable(plugger.errorString()));
        return 1;
    }
    // Served on the network too: the device of each plug-in, and nothing
    // listening while the sensor is unplugged.
    std::unique_ptr<SimNetServer> network;
    if (!options.listen.isEmpty()) {
        network = std::make_unique<SimNetServer>(PortName::parseListening(options.listen));
        if (!network->setDevice(server.slavePath())) {
            std::fprintf(stderr, "verrolink-sim: %s\n", qPrintable(network->errorString()));
            return 1;
        }
        QObject::connect(&server, &PtyServer::pluggedIn, network.get(), [&network](const QString &device) {
            if (!network->setDevice(device))
                std::fprintf(stderr, "verrolink-sim: %s\n", qPrintable(network->errorString()));
        });
        QObject::connect(&server, &PtyServer::unplugged, network.get(), [&network] { network->setDevice({}); });
    }
    // The first line of output is all a client needs: the device to open,
    // or the address to connect to.
    std::printf("%s\n", qPrintable(network ? network->address() : server.slavePath()));
    std::fflush(stdout);

    QObject::connect(&signalPipe, &SignalPipe::received, &plugger, [&plugger](int signalNumber) {
        if (signalNumber == SIGUSR1)
            plugger.unplug();
        else if (signalNumber == SIGUSR2)
            plugger.plugIn();
        else
            QCoreApplication::exit(0);
    });
    if (options.unplugAfterMs >= 0) {
        QTimer::singleShot(int(options.unplugAfterMs), &plugger, [&plugger, &options] {
            plugger.unplug();
            if (!options.log)
                std::fprintf(stderr, "verrolink-sim: unplugged\n");
            QCoreApplication::exit(0);
        });
    }
    return app.exec();
}
