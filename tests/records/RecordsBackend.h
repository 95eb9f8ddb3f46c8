// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PgTestDatabase.h"
#include "RecordStore.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

/// Where a test keeps its records: a SQLite file of its own, or a fresh
/// database on the test server with a local copy in front of it.
enum class Backend { Sqlite, Postgres };

inline std::string backendName(Backend backend)
{
    return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

class RecordsBackend
{
public:
    explicit RecordsBackend(Backend backend)
        : m_backend(backend)
    {
        if (backend == Backend::Postgres && PgTestDatabase::available())
            m_database = std::make_unique<PgTestDatabase>();
    }

    /// Why the test cannot run here; empty when it can.
    std::string unavailable() const
    {
        if (m_backend == Backend::Sqlite)
            return m_dir.isValid() ? std::string() : std::string("no temporary folder");
        if (!m_database)
            return PgTestDatabase::skipReason();
        return m_database->error().toStdString();
    }

    Backend backend() const { return m_backend; }
    QString dir() const { return m_dir.path(); }
    /// Where the records end up.
    RecordsUrl url() const
    {
        return m_database ? m_database->url() : RecordsUrl::sqlite(m_dir.filePath(QStringLiteral("records.sqlite")));
    }
    /// The store's local copy: the records themselves, or the spool.
    QString localPath() const
    {
        return m_database ? m_dir.filePath(QStringLiteral("local.sqlite")) : url().path;
    }

    /// A store's settings with quick retries, so a test waits for tenths
    /// of a second instead of seconds.
    RecordStore::Config config(const RecordOrigin &origin) const
    {
        RecordStore::Config config = RecordStore::Config::forUrl(url());
        config.localPath = localPath();
        config.origin = origin;
        config.firstRetry = std::chrono::milliseconds(50);
        config.lastRetry = std::chrono::milliseconds(200);
        return config;
    }

private:
    Backend m_backend;
    QTemporaryDir m_dir;
    std::unique_ptr<PgTestDatabase> m_database;
};
