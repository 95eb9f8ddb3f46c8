// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordConnection.h"
#include "RecordsError.h"
#include "RecordsUrl.h"

#include <QProcess>
#include <QUuid>

/// A fresh database on the private server scripts/with-postgres.sh runs
/// (VERROLINK_TEST_PG), dropped at the end, so that every test starts from
/// an empty server.
class PgTestDatabase
{
public:
    static constexpr const char *Variable = "VERROLINK_TEST_PG";

    static bool available() { return !qEnvironmentVariableIsEmpty(Variable); }
    static const char *skipReason() { return "VERROLINK_TEST_PG is not set: run under scripts/with-postgres.sh"; }

    PgTestDatabase()
    {
        m_url = RecordsUrl::parse(qEnvironmentVariable(Variable));
        // The name is the test's own, never a value from outside.
        m_url.database = QStringLiteral("verrolink_t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        try {
            RecordConnection admin(RecordsUrl::parse(qEnvironmentVariable(Variable)));
            admin.open();
            admin.execFixed(QStringLiteral("CREATE DATABASE ") + m_url.database);
        } catch (const RecordsError &e) {
            m_error = e.message();
        }
    }
    ~PgTestDatabase()
    {
        try {
            RecordConnection admin(RecordsUrl::parse(qEnvironmentVariable(Variable)));
            admin.open();
            admin.execFixed(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_url.database));
        } catch (const RecordsError &) {
            // The server is gone already; the script removes it all.
        }
    }
    PgTestDatabase(const PgTestDatabase &) = delete;
    PgTestDatabase &operator=(const PgTestDatabase &) = delete;

    const RecordsUrl &url() const { return m_url; }
    /// Why the database could not be made; empty when it was.
    const QString &error() const { return m_error; }

private:
    RecordsUrl m_url;
    QString m_error;
};

/// The test server taken away while it lives (pg_ctl stop, as a server
/// that goes down does), and brought back at the end at the latest.
class PgServerOutage
{
public:
    PgServerOutage() { m_stopped = control(QStringLiteral("stop")); }
    ~PgServerOutage() { restart(); }
    PgServerOutage(const PgServerOutage &) = delete;
    PgServerOutage &operator=(const PgServerOutage &) = delete;

    bool stopped() const { return m_stopped; }
    bool restart()
    {
        if (!m_stopped)
            return true;
        m_stopped = !control(QStringLiteral("start"));
        return !m_stopped;
    }

private:
    static bool control(const QString &action)
    {
        QProcess pgCtl;
        pgCtl.start(qEnvironmentVariable("VERROLINK_TEST_PG_CTL"), {action});
        return pgCtl.waitForFinished(60000) && pgCtl.exitStatus() == QProcess::NormalExit && pgCtl.exitCode() == 0;
    }

    bool m_stopped = false;
};
