// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordStore.h"

#include "RecordCounts.h"
#include "RecordCourier.h"
#include "RecordKeeper.h"
#include "RecordLeftovers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include <cstdio>

// Takes records from the owner's thread, has them written and delivered on two other threads, and
// answers reads. submit() stamps a record and hands it to the keeper; the keeper's signal kept
// then sets the courier delivering, and the courier also serves the reads. Results come back as
// signals, while the counts and the leftovers are shared objects. close() ends both threads, once;
// after it new records and reads are turned down with a message.
RecordStore::Config RecordStore::Config::fromSettings()
{
    Config config = forUrl(RecordsUrl::configured());
    config.origin = RecordOrigin::current();
    return config;
}

// Only a valid SQLite URL names the local file itself. With a server or an invalid URL the records
// are kept at the default path.
RecordStore::Config RecordStore::Config::forUrl(const RecordsUrl &url)
{
    Config config;
    config.url = url;
    config.localPath = url.isValid() && !url.isServer() ? url.path : RecordsUrl::defaultPath();
    return config;
}

RecordStore::RecordStore(QObject *parent)
    : RecordStore(Config::fromSettings(), parent)
{
}

RecordStore::RecordStore(Config config, QObject *parent)
    : RecordSource(parent)
    , m_config(std::move(config))
    , m_counts(std::make_shared<RecordCounts>())
    , m_leftovers(std::make_shared<RecordLeftovers>())
    , m_keeperThread(new QThread)
    , m_courierThread(new QThread)
{
    // Signals that cross threads carry these types, and Qt must know them to copy them into the
    // queue.
    qRegisterMetaType<ActionRecord>();
    qRegisterMetaType<QList<ActionRecord>>();
    const bool server = m_config.url.isValid() && m_config.url.isServer();
    const int firstMs = int(m_config.firstRetry.count());
    // The longest delay is never below the first: 5000 and 1000 give 5000 for both.
    const int lastMs = int(std::max(m_config.lastRetry, m_config.firstRetry).count());

    m_keeper = new RecordKeeper(m_config.localPath, server, m_counts, m_leftovers, firstMs, lastMs);
    // Without a usable server the courier is given the local file as its URL, so reads are
    // answered from there. A batch size of 0 or less becomes 1.
    m_courier = new RecordCourier(
        RecordCourier::Settings{server ? m_config.url : RecordsUrl::sqlite(m_config.localPath), m_config.localPath,
                                firstMs, lastMs, std::max(1, m_config.batchSize)},
        m_counts);
    m_keeperThread->setObjectName(QStringLiteral("record keeper"));
    m_courierThread->setObjectName(QStringLiteral("record courier"));
    // moveToThread() refuses an object with a parent, so neither gets one; the deleteLater
    // connections below dispose of them when their threads finish.
    m_keeper->moveToThread(m_keeperThread);
    m_courier->moveToThread(m_courierThread);
    connect(m_keeperThread, &QThread::finished, m_keeper, &QObject::deleteLater);
    connect(m_courierThread, &QThread::finished, m_courier, &QObject::deleteLater);

    // Sender and receiver live in different threads, so these connections are queued: the
    // courier's slot runs on the courier's thread, the store's on the owner's.
    connect(m_keeper, &RecordKeeper::kept, m_courier, &RecordCourier::deliver);
    connect(m_keeper, &RecordKeeper::changed, this, &RecordStore::updatePending);
    connect(m_courier, &RecordCourier::changed, this, &RecordStore::updatePending);
    connect(m_keeper, &RecordKeeper::failed, this, &RecordStore::failed);
    connect(m_keeper, &RecordKeeper::keptAside, this, [this](const QString &message) {
        tellConsole(message);
        emit keptAside(message);
    });
    connect(m_courier, &RecordCourier::failed, this, &RecordStore::failed);
    connect(m_courier, &RecordCourier::deliveryProblem, this, &RecordStore::deliveryProblem);
    connect(m_courier, &RecordCourier::recordsRead, this, &RecordStore::recordsRead);
    connect(m_courier, &RecordCourier::readFailed, this, &RecordStore::readFailed);

    m_keeperThread->start();
    m_courierThread->start();
    // Queued so that start() runs on the keeper's own thread, and posted last so that every
    // connection is in place before its first signal.
    QMetaObject::invokeMethod(m_keeper, &RecordKeeper::start, Qt::QueuedConnection);

    if (!m_config.url.isValid()) {
        // Told once the owner has had the chance to listen.
        const QString message = QStringLiteral("%1; records are kept only in %2")
                                    .arg(m_config.url.error, m_config.localPath);
        QTimer::singleShot(0, this, [this, message] { emit failed(message); });
    }
}

RecordStore::~RecordStore()
{
    shutDown();
}

QString RecordStore::description() const
{
    if (m_config.url.isValid() && m_config.url.isServer())
        return QStringLiteral("%1 (local copy %2)").arg(m_config.url.displayText(), m_config.localPath);
    return RecordsUrl::sqlite(m_config.localPath).displayText();
}

void RecordStore::submit(ActionRecord record)
{
    // close() has set m_keeper to null by then, so the record can only be reported, not handed on.
    if (m_shutDown) {
        const QString message =
            QStringLiteral("The %1 record of sensor %2 came after the records were closed and is not kept")
                .arg(record.kindTitle().toLower(), record.sensor.SensorId);
        tellConsole(message);
        emit failed(message);
        return;
    }
    // Only empty fields are filled: a record that brings its own station but no operator keeps the
    // first and gets the second.
    if (record.station.isEmpty())
        record.station = m_config.origin.station;
    if (record.operatorName.isEmpty())
        record.operatorName = m_config.origin.operatorName;
    if (record.applicationVersion.isEmpty())
        record.applicationVersion = m_config.origin.applicationVersion;
    // Counted before the hand-over, because the keeper's thread may deal with the record at once.
    m_counts->notKept.fetch_add(1);
    m_keeper->enqueue(std::move(record));
    updatePending();
}

int RecordStore::pending() const
{
    return m_counts->pending();
}

// The count is read afresh here, not carried by the signals, so several queued changes that end at
// the same number are announced once.
void RecordStore::updatePending()
{
    const int count = pending();
    if (count != m_announced) {
        m_announced = count;
        emit pendingChanged(count);
    }
}

void RecordStore::retryNow()
{
    if (!m_shutDown)
        QMetaObject::invokeMethod(m_courier, &RecordCourier::retryNow, Qt::QueuedConnection);
}

void RecordStore::startRead(quint64 ticket, const RecordFilter &filter)
{
    if (m_shutDown) {
        // Answered from the event loop, not from within this call, so that the asker can have its
        // ticket before the failure arrives.
        QTimer::singleShot(0, this, [this, ticket] { emit readFailed(ticket, QStringLiteral("the records are closed")); });
        return;
    }
    // The lambda runs later on the courier's thread, so it holds its own copies of the pointer,
    // ticket and filter and does not touch the store.
    RecordCourier *courier = m_courier;
    QMetaObject::invokeMethod(courier, [courier, ticket, filter] { courier->read(ticket, filter); },
                              Qt::QueuedConnection);
}

RecordStore::Unkept RecordStore::close(std::chrono::milliseconds wait)
{
    if (m_shutDown)
        return {};
    // Set before anything else, so that a submit or read from here on is turned down instead of
    // reaching threads that are ending.
    m_shutDown = true;
    QMetaObject::invokeMethod(m_keeper, &RecordKeeper::finish, Qt::QueuedConnection);
    QMetaObject::invokeMethod(m_courier, &RecordCourier::finish, Qt::QueuedConnection);
    // One deadline for both threads: of 5000 ms, a keeper that takes 3000 leaves the courier 2000.
    // The keeper goes first, as only its end tells which records were not kept.
    const QDeadlineTimer deadline(wait);
    const bool keeperEnded = m_keeperThread->wait(deadline);
    // Delivery may be in the middle of a connection attempt; what it has
    // not delivered waits in the local copy for the next start.
    const bool courierEnded = m_courierThread->wait(deadline);
    // A thread that did not end in time is left to the end of the process:
    // destroying it while it runs would end the process at once.
    if (keeperEnded)
        delete m_keeperThread;
    if (courierEnded)
        delete m_courierThread;
    // The objects belong to their threads' endings, not to the store; from here on m_shutDown
    // guards every use of these pointers.
    m_keeper = nullptr;
    m_courier = nullptr;

    Unkept unkept;
    if (keeperEnded) {
        QMutexLocker lock(&m_leftovers->mutex);
        // The records leave the shared list and the count falls by as many: with three left over,
        // notKept drops by 3, so they no longer count as pending here.
        unkept.records = std::move(m_leftovers->records);
        unkept.problem = m_leftovers->problem;
        m_leftovers->records.clear();
        // They are the caller's now.
        m_counts->notKept.fetch_sub(int(unkept.records.size()));
    } else {
        // The keeper may still be working on its records, so they are not taken back; the caller
        // gets an empty list and this message with the number still open.
        const QString message = QStringLiteral("the records were still being written to %1 when the program "
                                               "ended; %2 may be missing")
                                    .arg(m_config.localPath)
                                    .arg(m_counts->notKept.load());
        tellConsole(message);
        emit failed(message);
    }
    // An empty list alone does not prove success, since a keeper that ran out of time also gives
    // one. The courier does not matter here: undelivered records are still in the local copy.
    m_allKept = keeperEnded && unkept.records.isEmpty();
    updatePending();
    return unkept;
}

// For callers with no other place for the leftovers: they are reported and then let go. A later
// call, also one after close(), returns the first result without waiting again.
bool RecordStore::shutDown(std::chrono::milliseconds wait)
{
    if (m_shutDown)
        return m_allKept;
    const Unkept unkept = close(wait);
    if (!unkept.records.isEmpty()) {
        const QString message = QStringLiteral("%1 records could not be kept in %2: %3")
                                    .arg(unkept.records.size())
                                    .arg(m_config.localPath, unkept.problem);
        tellConsole(message);
        emit failed(message);
    }
    return m_allKept;
}

void RecordStore::tellConsole(const QString &message)
{
    // The program's file name needs an application object; without one a fixed name stands in.
    const QString program = QCoreApplication::instance()
                                ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                : QString();
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(program.isEmpty() ? QStringLiteral("verrolink") : program),
                 qUtf8Printable(message));
    // Flushed at once, since the process may be about to end.
    std::fflush(stderr);
}
