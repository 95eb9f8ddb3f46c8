// SPDX-License-Identifier: GPL-3.0-or-later
#include "Station.h"

#include "RecordStore.h"
#include "StationSocket.h"

#include <QDateTime>

#include <utility>

// Runs a group of sensor sockets and keeps the day's counts. Sockets come in through setPorts or
// addSocket; both hand them to startSocket, which connects their signals before starting them.
// Their records go to keep, which submits them to the store and counts calibrations at once, while
// refreshCounts reads the store and gets its answer by signal. recount merges both sources. Tasks
// nobody awaits run through carry, and m_closed, once set, stops new calibrations and new ports.
Station::Station(RecordStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    if (!m_store)
        return;
    connect(m_store, &RecordSource::recordsRead, this,
            [this](quint64 ticket, const QList<ActionRecord> &records, const QString &) {
                // Only the answer to the latest read is taken; one carrying another ticket would
                // put the wrong set of records in m_read.
                if (ticket != m_readTicket)
                    return;
                readEnded();
                // The empty text goes out only on the first good read after a failed one; ordinary
                // reads emit nothing here.
                if (std::exchange(m_countsUnread, false))
                    emit countsProblem(QString());
                m_read.clear();
                for (const ActionRecord &record : records)
                    m_read.insert(record.id, record);
                recount();
            });
    connect(m_store, &RecordSource::readFailed, this, [this](quint64 ticket, const QString &message) {
        if (ticket != m_readTicket)
            return;
        // A database busy with another program's write is read again
        // shortly; the line goes once a read succeeds.
        m_readAgain = true;
        // m_readAgain has to be set before this call, because readEnded starts the pause timer
        // only when it finds the flag set.
        readEnded();
        m_countsUnread = true;
        emit countsProblem(QStringLiteral("The day's counts cannot be read: %1").arg(message));
    });
    connect(m_store, &RecordStore::failed, this, &Station::problem);
    m_reread.setSingleShot(true);
    m_reread.setInterval(RereadPause);
    connect(&m_reread, &QTimer::timeout, this, &Station::refreshCounts);
    // Other programs of the station (the companion, a second window) keep
    // records in the same store; their runs count too.
    m_recount.setInterval(RecountInterval);
    connect(&m_recount, &QTimer::timeout, this, &Station::refreshCounts);
    m_recount.start();
    refreshCounts();
}

Station::~Station()
{
    // Sessions end before the store they report to.
    m_sockets.clear();
}

void Station::setInstallation(qint32 configOffset, double calFac)
{
    m_configOffset = configOffset;
    m_calFac = calFac;
    for (const auto &socket : m_sockets)
        socket->setInstallation(configOffset, calFac);
}

QList<StationPort> Station::ports() const
{
    QList<StationPort> ports;
    for (const auto &socket : m_sockets)
        ports << socket->port();
    return ports;
}

QCoro::Task<> Station::setPorts(QList<StationPort> ports)
{
    // The old sockets leave m_sockets but live on in this coroutine until their sessions have
    // ended. Meanwhile a change in one of them finds no index in startSocket's handler, so no
    // socketChanged goes out for it.
    std::vector<std::unique_ptr<StationSocket>> old = std::move(m_sockets);
    m_sockets.clear();
    std::vector<QCoro::Task<>> closing;
    // A QCoro task runs as soon as it is called, so every close is under way before the first is
    // awaited and the sockets end side by side.
    for (const auto &socket : old)
        closing.push_back(socket->close());
    for (QCoro::Task<> &task : closing)
        co_await std::move(task);
    old.clear();
    // close() may have been called during the wait above; a closed station must not open ports
    // again.
    if (m_closed)
        co_return;
    for (qsizetype i = 0; i < ports.size() && i < MaxSockets; ++i) {
        auto socket = std::make_unique<StationSocket>(ports.at(i));
        socket->setInstallation(m_configOffset, m_calFac);
        m_sockets.push_back(std::move(socket));
    }
    emit socketsChanged();
    // Started only after socketsChanged, so that listeners have their views in place: start()
    // emits changed before it first waits.
    for (const auto &socket : m_sockets)
        startSocket(*socket);
}

StationSocket &Station::addSocket(std::unique_ptr<StationSocket> socket)
{
    socket->setInstallation(m_configOffset, m_calFac);
    m_sockets.push_back(std::move(socket));
    StationSocket &added = *m_sockets.back();
    emit socketsChanged();
    startSocket(added);
    return added;
}

void Station::startSocket(StationSocket &socket)
{
    // The index is looked up when the signal comes, not stored, so it fits the list as it is then.
    connect(&socket, &StationSocket::changed, this, [this, &socket] {
        for (size_t i = 0; i < m_sockets.size(); ++i) {
            if (m_sockets[i].get() == &socket)
                emit socketChanged(int(i));
        }
    });
    connect(&socket, &StationSocket::recorded, this, &Station::keep);
    connect(&socket, &StationSocket::sensorIdentified, this, [this, &socket] {
        // A sensor found by start() comes this way too, not only one plugged in later.
        if (m_calibrateOnPlugIn && !m_closed)
            carry(socket.calibrate());
    });
    // Comes after the connections, since start() already emits within this call.
    carry(socket.start());
}

// Each run is carried by itself, so they go side by side and this returns without waiting for any.
// With five sockets of which three are ready it returns 3.
int Station::calibrateAll()
{
    if (m_closed)
        return 0;
    int started = 0;
    for (const auto &socket : m_sockets) {
        if (!socket->state().isReady())
            continue;
        carry(socket->calibrate());
        ++started;
    }
    return started;
}

void Station::calibrate(int index)
{
    if (m_closed || index < 0 || size_t(index) >= m_sockets.size())
        return;
    StationSocket &socket = *m_sockets[size_t(index)];
    if (socket.state().canCalibrate())
        carry(socket.calibrate());
}

bool Station::isCalibrating() const
{
    return std::any_of(m_sockets.cbegin(), m_sockets.cend(), [](const auto &s) { return s->isCalibrating(); });
}

QString Station::stationName() const
{
    return m_store ? m_store->config().origin.station : QString();
}

void Station::keep(const ActionRecord &record)
{
    if (!m_store)
        return;
    m_store->submit(record);
    if (record.kind != ActionRecord::Kind::ProductionCalibration)
        return;
    // As the store stamps it, so that it counts as this station's.
    ActionRecord kept = record;
    // recount asks for the records of stationName(), so a record without a station gets that name
    // before it is counted.
    if (kept.station.isEmpty())
        kept.station = stationName();
    m_kept.insert(kept.id, kept);
    // The new run shows at once from m_kept; the read asked for next brings in the runs of other
    // programs.
    recount();
    refreshCounts();
}

void Station::refreshCounts()
{
    if (!m_store)
        return;
    // Reading the day's records costs more the more there are; sixteen
    // sockets ending runs side by side must not read them sixteen times.
    // This station's own records count at once without a read.
    if (m_reading || m_reread.isActive()) {
        // Sixteen calls during one read only set this flag; readEnded then starts one pause of
        // RereadPause, and one read follows it. The single-shot timer is no longer active when it
        // fires, so that call passes the test above.
        m_readAgain = true;
        return;
    }
    m_reading = true;
    m_readAgain = false;
    m_readTicket = m_store->read(DayCounts::filter(stationName(), QDateTime::currentDateTime()));
}

void Station::setRecountInterval(std::chrono::milliseconds interval)
{
    m_recount.setInterval(interval);
}

void Station::readEnded()
{
    m_reading = false;
    if (m_readAgain)
        m_reread.start();
}

void Station::recount()
{
    // Keyed by record id, so a run both read and kept counts once: three read and two kept, one of
    // them the same, make four.
    QHash<QUuid, ActionRecord> all = m_read;
    for (auto it = m_kept.cbegin(); it != m_kept.cend(); ++it)
        all.insert(it.key(), it.value());
    const DayCounts counts = DayCounts::count(all.values(), stationName(), QDateTime::currentDateTime());
    // The periodic read mostly finds nothing new; without this test each one would make the
    // listeners redraw.
    if (counts == m_counts)
        return;
    m_counts = counts;
    emit countsChanged(m_counts);
}

void Station::carry(QCoro::Task<> task)
{
    // Dropping the returned task does not stop it: a QCoro coroutine runs on to its end after its
    // Task object is gone.
    guarded(std::move(task));
}

// Takes the task by value so that it lives in this coroutine's frame until it ends. An exception
// from it is thrown again at the co_await, where it can be caught.
QCoro::Task<> Station::guarded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        emit problem(QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> Station::close()
{
    // Set before anything is awaited, so that a sensor identified while the sessions end starts no
    // calibration. Unlike in setPorts, the sockets stay in m_sockets and can still be shown.
    m_closed = true;
    m_recount.stop();
    std::vector<QCoro::Task<>> closing;
    for (const auto &socket : m_sockets)
        closing.push_back(socket->close());
    for (QCoro::Task<> &task : closing)
        co_await std::move(task);
}
