// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordConnection.h"
#include "RecordStore.h"
#include "RecordsError.h"
#include "RecordsUrl.h"
#include "StatisticsQuery.h"
#include "StatisticsResult.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>

/// Where a window reads the production statistics, and the reading itself
/// on a thread of the pool, so that a window never waits for a database:
/// from the server when one is configured, else, or when it cannot be
/// read, from the station's own copy, which the answer then says.
class StatisticsReader
{
public:
    template<typename T>
    using Ask = std::function<T(StatisticsQuery &)>;

    explicit StatisticsReader(RecordsUrl url, QString fallbackPath = {});
    /// The records as the store keeps them: its server and its local copy.
    static StatisticsReader forStore(const RecordStore::Config &config);

    const RecordsUrl &url() const { return m_url; }

    /// Asks on the calling thread, on a connection of its own.
    template<typename T>
    StatisticsResult<T> answer(const Ask<T> &ask) const
    {
        StatisticsResult<T> result;
        try {
            result.value = askAt(m_url, ask);
            return result;
        } catch (const RecordsError &e) {
            result.error = e.message();
        }
        if (m_url.isServer() && !m_fallbackPath.isEmpty()) {
            try {
                result.value = askAt(RecordsUrl::sqlite(m_fallbackPath), ask);
                result.note = fallbackNote(result.error);
                result.error.clear();
            } catch (const RecordsError &) {
                // The server's reason is the one that matters.
            }
        }
        return result;
    }

    /// Asks on a thread of the pool; the future is ready with the answer.
    template<typename T>
    QFuture<StatisticsResult<T>> read(Ask<T> ask) const
    {
        auto promise = std::make_shared<QPromise<StatisticsResult<T>>>();
        QFuture<StatisticsResult<T>> future = promise->future();
        promise->start();
        QThreadPool::globalInstance()->start([reader = *this, ask = std::move(ask), promise] {
            promise->addResult(reader.answer(ask));
            promise->finish();
        });
        return future;
    }

private:
    template<typename T>
    static T askAt(const RecordsUrl &url, const Ask<T> &ask)
    {
        RecordConnection connection(url, RecordConnection::Mode::ReadOnly);
        connection.open();
        StatisticsQuery query(connection);
        return ask(query);
    }
    static QString fallbackNote(const QString &problem);

    RecordsUrl m_url;
    QString m_fallbackPath;
};
