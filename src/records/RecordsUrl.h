// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/// Where records are kept, as the setting Records/Url or the environment
/// variable VERROLINK_RECORDS names it:
///
///     sqlite:PATH                                  a file on this station
///     postgresql://USER@HOST:PORT/DATABASE         a shared server
///     postgresql://USER@%2Frun%2Fpg:5432/DATABASE  HOST a socket directory, percent-encoded
///     postgresql://USER@/DATABASE?host=/run/pg     or given as the parameter host
///
/// "postgres://" is taken as well; USER, HOST and PORT may be left out for
/// the server's defaults. The parameters host, port, sslmode and
/// connect_timeout are passed to the server's client library. A password
/// is refused: it would sit in a settings file or an environment; the
/// server's own means (~/.pgpass, PGPASSFILE, peer authentication) hold it.
struct RecordsUrl {
    enum class Dialect { Sqlite, Postgres };

    static constexpr const char *SettingsKey = "Records/Url";
    static constexpr const char *EnvironmentVariable = "VERROLINK_RECORDS";
    /// Seconds a connection attempt to the server may take.
    static constexpr int DefaultConnectTimeout = 3;

    Dialect dialect = Dialect::Sqlite;
    /// The SQLite file.
    QString path;
    QString user;
    /// A host name, an address or a socket directory.
    QString host;
    /// 0 for the server's default.
    int port = 0;
    QString database;
    QString sslMode;
    int connectTimeout = DefaultConnectTimeout;
    /// Why the text was not understood; one line, never quoting a password.
    QString error;

    bool isValid() const { return error.isEmpty(); }
    bool isServer() const { return dialect == Dialect::Postgres; }

    static RecordsUrl parse(const QString &text);
    static RecordsUrl sqlite(const QString &path);
    /// VERROLINK_RECORDS when set, else the setting Records/Url, else the
    /// default file; an error names where the text came from.
    static RecordsUrl configured();
    static RecordsUrl configured(const QString &environment, const QString &setting);
    /// The user's application data folder's records.sqlite: the records
    /// of a station without a server, and the local copy of one with.
    static QString defaultPath();

    /// The URL as it can be shown.
    QString displayText() const;
    /// The connect options for the server's client library: "connect_timeout=3;sslmode=require".
    QString connectOptions() const;

    bool operator==(const RecordsUrl &) const = default;
};
