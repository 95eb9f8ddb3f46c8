// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordRanges.h"

#include <QThread>

#include <algorithm>
#include <mutex>

namespace {

/// More connections than this gain little: they share the file's pages
/// and the machine's memory bandwidth.
constexpr int MostRanges = 4;

} // namespace

QList<RecordRanges::Range> RecordRanges::of(RecordConnection &connection, const QString &table)
{
    if (connection.isServer())
        return {Range{}};
    // The rowid is SQLite's own key of the rows, read in its order
    // without an index.
    QSqlQuery query = connection.prepare(QStringLiteral("SELECT min(rowid), max(rowid) FROM %1").arg(table));
    connection.exec(query);
    if (!query.next() || query.value(0).isNull())
        return {Range{}};
    const qint64 first = query.value(0).toLongLong();
    const qint64 end = query.value(1).toLongLong() + 1;
    query.finish();
    const int count = std::clamp(QThread::idealThreadCount(), 1, MostRanges);
    if (end - first < SplitFrom || count < 2)
        return {Range{}};
    QList<Range> ranges;
    const qint64 size = (end - first + count - 1) / count;
    for (qint64 from = first; from < end; from += size)
        ranges.append(Range{from, std::min(end, from + size)});
    return ranges;
}

void RecordRanges::openOneAtATime(RecordConnection &connection)
{
    static std::mutex opening;
    const std::lock_guard lock(opening);
    connection.open();
}
