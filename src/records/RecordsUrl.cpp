// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordsUrl.h"

#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Callers split the URL first and decode the pieces afterwards, so an encoded delimiter never acts
// as one: in "%2Frun%2Fpg:5432" the colon splits off the port, and only then does the host become
// "/run/pg".
QString decoded(QStringView text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// Leaves port untouched when the text is refused. A leading plus needs its own test because toInt
// would take "+5432" as 5432.
bool parsePort(const QString &text, int &port)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > 65535 || text.startsWith(u'+'))
        return false;
    port = value;
    return true;
}

// Shared by the user part and the password parameter, so both refusals read the same. It takes no
// argument, which keeps the offending text out of the message.
QString refusedPassword()
{
    return QStringLiteral("a password is not accepted in the records URL; keep it in ~/.pgpass or the file "
                          "PGPASSFILE names, or use peer authentication");
}

/// host[:port], host an address in brackets, a name or a percent-encoded socket directory.
bool parseHostPort(QStringView text, RecordsUrl &url)
{
    QStringView host = text;
    QStringView port;
    // The brackets keep an address's own colons apart from the port's: "[::1]:5432" gives the host
    // "::1" and leaves ":5432" as the rest. Anything but a colon after the closing bracket is
    // refused.
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return false;
        host = text.mid(1, close - 1);
        const QStringView rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':'))
                return false;
            port = rest.mid(1);
        }
    } else if (const qsizetype colon = text.lastIndexOf(u':'); colon >= 0) {
        host = text.first(colon);
        port = text.mid(colon + 1);
    }
    url.host = decoded(host);
    // An empty port is accepted, so "host" and "host:" both leave url.port at 0, the server's
    // default.
    return port.isEmpty() || parsePort(port.toString(), url.port);
}

// Expects name and value already decoded. On false, url.error holds the reason and the caller
// stops at once.
bool applyParameter(const QString &name, const QString &value, RecordsUrl &url)
{
    if (name == u"host") {
        // Parameters are applied after the authority, so this replaces a host given there; with
        // "USER@/DATABASE?host=/run/pg" it fills the empty one.
        url.host = value;
    } else if (name == u"port") {
        if (!parsePort(value, url.port)) {
            url.error = QStringLiteral("the port '%1' is not a number from 1 to 65535").arg(value);
            return false;
        }
    } else if (name == u"sslmode") {
        static const QStringList modes{QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                       QStringLiteral("require"), QStringLiteral("verify-ca"),
                                       QStringLiteral("verify-full")};
        if (!modes.contains(value)) {
            url.error = QStringLiteral("sslmode '%1' is none of %2").arg(value, modes.join(QStringLiteral(", ")));
            return false;
        }
        url.sslMode = value;
    } else if (name == u"connect_timeout") {
        bool ok = false;
        url.connectTimeout = value.toInt(&ok);
        if (!ok || url.connectTimeout < 1 || url.connectTimeout > 600) {
            url.error = QStringLiteral("connect_timeout '%1' is not a number of seconds from 1 to 600").arg(value);
            return false;
        }
    } else if (name == u"password") {
        url.error = refusedPassword();
        return false;
    } else {
        // Only the name is quoted, not the value that came with it.
        url.error = QStringLiteral("unknown parameter '%1' (host, port, sslmode and connect_timeout are known)").arg(name);
        return false;
    }
    return true;
}

// Cuts the text from the outside in: the query, then the database, then the user, and what remains
// is the host and port. "me@db:5433/rec?sslmode=require" gives the query "sslmode=require", the
// database "rec", the user "me" and the authority "db:5433". The first problem found ends the
// parsing with url.error set.
RecordsUrl parseServer(QStringView rest)
{
    RecordsUrl url;
    url.dialect = RecordsUrl::Dialect::Postgres;
    QStringView query;
    // The query has to go first: otherwise, without a slash before it, the slash in
    // "?host=/run/pg" would be taken for the start of the database name.
    if (const qsizetype mark = rest.indexOf(u'?'); mark >= 0) {
        query = rest.mid(mark + 1);
        rest = rest.first(mark);
    }
    QStringView authority = rest;
    if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
        authority = rest.first(slash);
        url.database = decoded(rest.mid(slash + 1));
    }
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        const QStringView userInfo = authority.first(at);
        // Tested before the server part is parsed, since that step's error message quotes the
        // authority. By then the user part has been cut off.
        if (userInfo.contains(u':')) {
            url.error = refusedPassword();
            return url;
        }
        url.user = decoded(userInfo);
        authority = authority.mid(at + 1);
    }
    if (!parseHostPort(authority, url)) {
        url.error = QStringLiteral("the server '%1' is not HOST or HOST:PORT with a port from 1 to 65535")
                        .arg(authority.toString());
        return url;
    }
    // Empty pairs, as in "a=1&&b=2", are skipped. A name without "=" gets an empty value, and when
    // a parameter is repeated the last one holds.
    for (const QStringView pair : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        const QString name = decoded(equals < 0 ? pair : pair.first(equals));
        const QString value = equals < 0 ? QString() : decoded(pair.mid(equals + 1));
        if (!applyParameter(name, value, url))
            return url;
    }
    // The name is checked after decoding, so an encoded slash is refused just like a plain one.
    if (url.database.isEmpty() || url.database.contains(u'/'))
        url.error = QStringLiteral("the server's URL names no database: postgresql://USER@HOST:PORT/DATABASE");
    return url;
}

} // namespace

// Picks the dialect by the prefix, which is matched case-sensitively once surrounding blanks are
// trimmed. Failure is reported through the error field, not thrown, so callers need to test
// isValid().
RecordsUrl RecordsUrl::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("sqlite:"))) {
        // 7 is the length of "sqlite:". The path is taken literally, without percent-decoding, so
        // a "%" in a file name stays as it is.
        RecordsUrl url = sqlite(trimmed.mid(7));
        if (url.path.isEmpty())
            url.error = QStringLiteral("sqlite: names no file (sqlite:PATH)");
        return url;
    }
    for (const QLatin1String scheme : {QLatin1String("postgresql://"), QLatin1String("postgres://")}) {
        if (trimmed.startsWith(scheme))
            return parseServer(QStringView(trimmed).mid(scheme.size()));
    }
    RecordsUrl url;
    // The text itself may hold a password in a form not understood, so it is
    // not repeated.
    url.error = QStringLiteral("the records URL is neither sqlite:PATH nor postgresql://USER@HOST:PORT/DATABASE");
    return url;
}

RecordsUrl RecordsUrl::sqlite(const QString &path)
{
    RecordsUrl url;
    url.dialect = Dialect::Sqlite;
    url.path = path;
    return url;
}

RecordsUrl RecordsUrl::configured()
{
    const QSettings settings;
    return configured(qEnvironmentVariable(EnvironmentVariable), settings.value(QLatin1String(SettingsKey)).toString());
}

// The first source that is not blank decides. A faulty environment value yields an invalid URL and
// does not fall back to the setting or the default file, so the mistake shows.
RecordsUrl RecordsUrl::configured(const QString &environment, const QString &setting)
{
    const auto from = [](const char *source, const QString &text) {
        RecordsUrl url = parse(text);
        if (!url.isValid())
            url.error = QStringLiteral("%1: %2").arg(QLatin1String(source), url.error);
        return url;
    };
    if (!environment.trimmed().isEmpty())
        return from(EnvironmentVariable, environment);
    if (!setting.trimmed().isEmpty())
        return from(SettingsKey, setting);
    return sqlite(defaultPath());
}

QString RecordsUrl::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/records.sqlite");
}

QString RecordsUrl::displayText() const
{
    if (dialect == Dialect::Sqlite)
        return QStringLiteral("sqlite:") + path;
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += QString::fromUtf8(QUrl::toPercentEncoding(user)) + u'@';
    const bool socket = host.startsWith(u'/');
    if (!socket)
        text += host.contains(u':') ? u'[' + host + u']' : host;
    if (port != 0 && !socket)
        text += u':' + QString::number(port);
    text += u'/' + QString::fromUtf8(QUrl::toPercentEncoding(database));
    QStringList parameters;
    if (socket)
        parameters << QStringLiteral("host=") + host;
    if (socket && port != 0)
        parameters << QStringLiteral("port=") + QString::number(port);
    if (!sslMode.isEmpty())
        parameters << QStringLiteral("sslmode=") + sslMode;
    if (connectTimeout != DefaultConnectTimeout)
        parameters << QStringLiteral("connect_timeout=") + QString::number(connectTimeout);
    if (!parameters.isEmpty())
        text += u'?' + parameters.join(u'&');
    return text;
}

// The timeout is given even at its default, while an empty sslMode is left out so that the client
// library's own default applies. Host, port, user and database are not part of this text.
QString RecordsUrl::connectOptions() const
{
    QStringList options{QStringLiteral("connect_timeout=%1").arg(connectTimeout)};
    if (!sslMode.isEmpty())
        options << QStringLiteral("sslmode=") + sslMode;
    return options.join(u';');
}
