// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordConnection.h"

#include <QList>

#include <exception>
#include <functional>
#include <future>
#include <vector>

/// A table of the records split by its rows' numbers (SQLite's rowid) into
/// ranges, each added up on a connection and a thread of its own. SQLite runs one statement on
/// one core, and a million records in one statement take more than a
/// second; PostgreSQL plans its own parallel workers, so a server, like a
/// file of few records, is one range read on the connection given.
class RecordRanges
{
public:
    /// Row numbers from `from` on, before `to`; every row when empty.
    struct Range {
        qint64 from = 0;
        qint64 to = 0;

        bool whole() const { return to <= from; }
    };

    /// Tables of fewer rows are added up in one statement: a second
    /// connection would cost more than it saves.
    static constexpr qint64 SplitFrom = 200'000;

    /// The ranges of a table (action_record, record_measurement) at the
    /// connection; the whole table when it is not split.
    static QList<Range> of(RecordConnection &connection, const QString &table);

    /// work for each range, in the ranges' order. One range is read on the
    /// connection given; several each on a read-only connection of its own
    /// to the same file, on threads of their own. The first failure is
    /// rethrown once every range has ended.
    template<typename T>
    static QList<T> read(RecordConnection &connection, const QList<Range> &ranges,
                         const std::function<T(RecordConnection &, const Range &)> &work)
    {
        if (ranges.size() <= 1) {
            return {work(connection, ranges.value(0, Range{}))};
        }
        const RecordsUrl url = connection.url();
        std::vector<std::future<T>> parts;
        parts.reserve(ranges.size());
        for (const Range &range : ranges) {
            parts.push_back(std::async(std::launch::async, [url, range, &work] {
                RecordConnection own(url, RecordConnection::Mode::ReadOnly);
                openOneAtATime(own);
                return work(own, range);
            }));
        }
        QList<T> results;
        std::exception_ptr failure;
        for (std::future<T> &part : parts) {
            try {
                results.append(part.get());
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
        return results;
    }

private:
    /// Opening registers the connection with the driver and opens the
    /// file; only the reading itself runs side by side.
    static void openOneAtATime(RecordConnection &connection);
};
