// SPDX-License-Identifier: GPL-3.0-or-later
#include "PtyServer.h"
#include "SimOptions.h"
#include "SimSensor.h"

#include <QCoreApplication>
#include <QTimer>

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

    SimSensor sensor;
    options.applyTo(sensor);
    PtyServer server(sensor);
    server.setInstant(options.instant);
    server.setLogging(options.log);
    if (!server.start()) {
        std::fprintf(stderr, "verrolink-sim: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    // The first line of output is all a client needs: the device to open.
    std::printf("%s\n", qPrintable(server.slavePath()));
    std::fflush(stdout);

    if (options.unplugAfterMs >= 0) {
        QTimer::singleShot(int(options.unplugAfterMs), &server, &PtyServer::unplug);
        QObject::connect(&server, &PtyServer::unplugged, &app, [] {
            std::fprintf(stderr, "verrolink-sim: unplugged\n");
            QCoreApplication::exit(0);
        });
    }
    return app.exec();
}
