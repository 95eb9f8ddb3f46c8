// SPDX-License-Identifier: GPL-3.0-or-later
// A station of a production line for the records tests: submits COUNT
// records, one every few milliseconds, to the server VERROLINK_RECORDS names
// (through its own local copy), and ends once all are delivered.
//
//     verrolink-test-station STATION COUNT LOCALCOPY
//
// Exit status 0 when every record was delivered, 1 when they were not
// within a minute, 2 on bad arguments.
#include "RecordFactory.h"
#include "RecordStore.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool countOk = false;
    const int count = arguments.size() == 4 ? arguments[2].toInt(&countOk) : 0;
    if (!countOk || count < 1) {
        std::fprintf(stderr, "usage: verrolink-test-station STATION COUNT LOCALCOPY\n");
        return 2;
    }
    const RecordsUrl url = RecordsUrl::configured(qEnvironmentVariable(RecordsUrl::EnvironmentVariable), QString());
    if (!url.isServer() || !url.isValid()) {
        std::fprintf(stderr, "verrolink-test-station: VERROLINK_RECORDS names no server: %s\n", qPrintable(url.error));
        return 2;
    }
    RecordStore::Config config = RecordStore::Config::forUrl(url);
    config.localPath = arguments[3];
    config.origin = RecordOrigin{arguments[1], QStringLiteral("tester"), QStringLiteral("test")};
    config.firstRetry = std::chrono::milliseconds(100);
    config.lastRetry = std::chrono::milliseconds(500);
    RecordStore store(config);
    QObject::connect(&store, &RecordStore::failed, &app,
                     [](const QString &message) { std::fprintf(stderr, "%s\n", qPrintable(message)); });

    int submitted = 0;
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, &app, [&] {
        const RecordedSensor sensor{QStringLiteral("LINE-%1").arg(submitted % 5), QStringLiteral("AAB"),
                                    QStringLiteral("2410"), QStringLiteral("0204"), QStringLiteral("25mm Verro sensor")};
        RecordFactory::ConfigurationWrite write;
        write.parameter = QStringLiteral("Range");
        write.before = QString::number(submitted);
        write.after = QString::number(submitted + 1);
        write.commands = {QStringLiteral("CalR%1").arg(submitted + 1, 4, 16, QLatin1Char('0')).toUpper()};
        write.rereadMatched = true;
        ActionRecord record = RecordFactory::configurationWrite(sensor, write, ActionRecord::Outcome::Pass);
        record.details.insert(QStringLiteral("Sequence"), QString::number(submitted));
        store.submit(std::move(record));
        if (++submitted == count)
            pace.stop();
    });
    QObject::connect(&store, &RecordStore::pendingChanged, &app, [&](int pending) {
        if (submitted == count && pending == 0)
            app.exit(0);
    });
    QTimer::singleShot(60000, &app, [&app] { app.exit(1); });
    pace.start(2);
    const int status = app.exec();
    store.shutDown();
    return status;
}
