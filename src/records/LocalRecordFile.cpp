// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalRecordFile.h"

#include "RecordConnection.h"
#include "RecordSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

/// The files SQLite keeps beside a database. They go with it: a journal
/// left beside a new file of the same name would be taken for that one's.
constexpr std::array<const char *, 3> Companions{"-wal", "-shm", "-journal"};

bool anyThere(const QString &name)
{
    if (QFileInfo::exists(name))
        return true;
    for (const char *companion : Companions) {
        if (QFileInfo::exists(name + QLatin1String(companion)))
            return true;
    }
    return false;
}

std::unique_ptr<RecordConnection> connectTo(const QString &path)
{
    auto connection = std::make_unique<RecordConnection>(RecordsUrl::sqlite(path));
    connection->open();
    RecordSchema().ensure(*connection);
    return connection;
}

void move(const QString &from, const QString &to, const QString &path)
{
    QFile file(from);
    if (!file.rename(to))
        throw RecordsError(QStringLiteral("the records file %1 cannot be used, and it cannot be kept aside as %2: %3")
                               .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(to), file.errorString()));
}

} // namespace

LocalRecordFile::Opened LocalRecordFile::open(const QString &path)
{
    Opened opened;
    try {
        opened.connection = connectTo(path);
    } catch (const RecordsError &e) {
        if (!e.isUnusableFile())
            throw;
        opened.keptAside = keepAside(path, e);
        opened.connection = connectTo(path);
    }
    return opened;
}

QString LocalRecordFile::asideName(const QString &path, const QDateTime &now)
{
    const QString stem = QStringLiteral("%1.broken-%2").arg(path, now.toString(QStringLiteral("yyyyMMddTHHmmss")));
    QString name = stem;
    for (int n = 2; anyThere(name); ++n)
        name = QStringLiteral("%1-%2").arg(stem).arg(n);
    return name;
}

QString LocalRecordFile::keepAside(const QString &path, const RecordsError &failure, const QDateTime &now)
{
    const QString aside = asideName(path, now);
    // The journals first: should the file itself then fail to move, no
    // journal is left to be taken for a new file's.
    for (const char *companion : Companions) {
        const QString journal = path + QLatin1String(companion);
        if (QFileInfo::exists(journal))
            move(journal, aside + QLatin1String(companion), path);
    }
    move(path, aside, path);
    const QString what = failure.cause() == RecordsError::Cause::Damaged ? QStringLiteral("is damaged")
                                                                          : QStringLiteral("is not a database");
    return QStringLiteral("The records file %1 %2. It is kept unchanged as %3, and a new records file is started in "
                          "its place.")
        .arg(QDir::toNativeSeparators(path), what, QDir::toNativeSeparators(aside));
}
