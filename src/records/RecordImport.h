// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

class RecordConnection;

/// Records from a file in the records --json form (the records saved at an
/// exit where they could not be kept) loaded into a records database. A
/// record whose id is there already is left as it is, so loading a file
/// again adds nothing.
class RecordImport
{
public:
    struct Result {
        int added = 0;
        int alreadyThere = 0;
    };

    /// Every record of the file, as it is kept: a pass that judged nothing
    /// is done, as in a database of this program. RecordsError naming the
    /// file and what is wrong when anything is: then none of it is taken.
    static QList<ActionRecord> readFile(const QString &path);
    static QList<ActionRecord> parse(const QByteArray &json, const QString &name);

    /// Writes the records in one transaction, the tables brought up to date
    /// first.
    static Result write(RecordConnection &connection, const QList<ActionRecord> &records);

    /// "Added 3 records to sqlite:/x.sqlite; 2 were already there."
    static QString summary(const Result &result, const QString &where);
};
