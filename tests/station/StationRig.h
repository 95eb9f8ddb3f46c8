// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordQuery.h"
#include "RecordStore.h"
#include "SimProcess.h"
#include "Station.h"
#include "StationSocket.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

/// A station of sockets, each on its own verrolink-sim pseudo-terminal
/// reached through the simulator's stable link (a sensor pulled out and
/// plugged in again comes back on a new terminal), and a records store of
/// its own.
class StationRig
{
public:
    static inline const QString StationName = QStringLiteral("Station 7");
    static inline const QString OperatorName = QStringLiteral("operator-a");
    /// The commands of one whole calibration with the simulator's error 5
    /// and CalFac 1: the default, ten sample requests, the factor 27.
    static QStringList calibrationLines()
    {
        QStringList lines{QStringLiteral("Qwong#1910")};
        for (int i = 0; i < 10; ++i)
            lines << QString();
        lines << QStringLiteral("Piggy#1B04");
        return lines;
    }

    StationRig()
    {
        RecordStore::Config config = RecordStore::Config::forUrl(RecordsUrl::sqlite(recordsPath()));
        config.origin.station = StationName;
        config.origin.operatorName = OperatorName;
        config.origin.applicationVersion = QStringLiteral("test");
        store = std::make_unique<RecordStore>(config);
        station = std::make_unique<Station>(store.get());
        station->setInstallation(0, 1.0);
    }

    ~StationRig()
    {
        station.reset();
        store.reset();
    }

    QString recordsPath() const { return dir.filePath(QStringLiteral("records.sqlite")); }

    /// Starts one simulator per argument list and a socket on each; true
    /// when every simulator came up.
    bool addSockets(const QList<QStringList> &simArguments)
    {
        for (const QStringList &arguments : simArguments) {
            const QString link = dir.filePath(QStringLiteral("socket%1").arg(sims.size() + 1));
            sims.push_back(std::make_unique<SimProcess>(QStringList{QStringLiteral("--log"), QStringLiteral("--link"), link}
                                                        + arguments));
            if (sims.back()->device().isEmpty())
                return false;
            station->addSocket(std::make_unique<StationSocket>(*StationPort::parse(link)));
        }
        return true;
    }

    StationSocket &socket(int i) const { return *station->sockets().at(size_t(i)); }
    SocketState::State state(int i) const { return socket(i).state().state(); }

    bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000)
    {
        return QTest::qWaitFor(condition, timeoutMs);
    }

    bool allIn(SocketState::State wanted) const
    {
        for (const auto &socket : station->sockets()) {
            if (socket->state().state() != wanted)
                return false;
        }
        return true;
    }

    /// The command lines simulator i received since the last call.
    QStringList received(int i)
    {
        QStringList lines;
        for (const SimProcess::Logged &logged : sims.at(size_t(i))->takeLogged())
            lines << logged.line;
        return lines;
    }

    /// Every record kept, once the store has written them.
    QList<ActionRecord> keptCalibrations()
    {
        station.reset();
        store->shutDown();
        RecordFilter filter;
        filter.kind = ActionRecord::Kind::ProductionCalibration;
        return RecordQuery::read(RecordsUrl::sqlite(recordsPath()), filter);
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<SimProcess>> sims;
    std::unique_ptr<RecordStore> store;
    std::unique_ptr<Station> station;
};
