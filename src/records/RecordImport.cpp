// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordImport.h"

#include "RecordConnection.h"
#include "RecordJson.h"
#include "RecordSchema.h"
#include "RecordWriter.h"
#include "RecordsError.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Turns JSON text into records and loads them into a records database. readFile() hands the raw
// bytes to parse(), which checks and converts the entries and throws at the first bad one, so a
// caller gets the whole list or none of it. write() takes such a list and inserts it in one
// transaction, and summary() words the counts that write() returns. Parsing needs no connection,
// so a bad file shows up before a database is touched.
QList<ActionRecord> RecordImport::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RecordsError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray text = file.readAll();
    // readAll() returns what it has got even after a read error, so only the error state tells a
    // cut-off file from a whole one.
    if (file.error() != QFileDevice::NoError)
        throw RecordsError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return parse(text, QDir::toNativeSeparators(path));
}

QList<ActionRecord> RecordImport::parse(const QByteArray &json, const QString &name)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (document.isNull())
        throw RecordsError(
            QStringLiteral("%1: not JSON: %2 at character %3").arg(name, error.errorString()).arg(error.offset));
    if (!document.isArray())
        throw RecordsError(QStringLiteral("%1: not a list of records (an array, as records --json prints them)").arg(name));
    QList<ActionRecord> records;
    const QJsonArray array = document.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue value = array.at(i);
        const QString problem = value.isObject() ? RecordJson::problem(value.toObject())
                                                 : QStringLiteral("it is not an object");
        // fromJson() says only that it failed, so problem() runs first to supply the reason. The
        // value is converted only when no problem was found.
        const std::optional<ActionRecord> record = problem.isEmpty() ? RecordJson::fromJson(value.toObject()) : std::nullopt;
        if (!record)
            throw RecordsError(QStringLiteral("%1: entry %2 is not a record: %3")
                                   .arg(name)
                                   .arg(i + 1)
                                   .arg(problem.isEmpty() ? QStringLiteral("it cannot be read") : problem));
        records.append(*record);
        // Applied to the stored copy once its measurements and details are complete.
        records.last().outcome = records.last().keptOutcome();
    }
    return records;
}

RecordImport::Result RecordImport::write(RecordConnection &connection, const QList<ActionRecord> &records)
{
    // Runs ahead of begin(), so it is outside the transaction that the rollback below undoes.
    RecordSchema().ensure(connection);
    Result result;
    RecordWriter writer(connection);
    connection.begin();
    try {
        for (const ActionRecord &record : records) {
            // An empty result means that nothing was inserted, so added and alreadyThere together
            // equal the number of records given.
            if (writer.insert(record))
                ++result.added;
            else
                ++result.alreadyThere;
        }
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
    return result;
}

QString RecordImport::summary(const Result &result, const QString &where)
{
    // With added 1 and alreadyThere 0 this reads "Added 1 record to X; 0 were already there." The
    // two-argument arg() fills %2 and %3 together.
    return QStringLiteral("Added %1 %2 to %3; %4 %5 already there.")
        .arg(result.added)
        .arg(result.added == 1 ? QStringLiteral("record") : QStringLiteral("records"), where)
        .arg(result.alreadyThere)
        .arg(result.alreadyThere == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}
