// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordsError.h"

#include <QDateTime>
#include <QString>

#include <memory>

class RecordConnection;

/// The station's own SQLite records file, opened for writing. A file there
/// that is not a database, or a damaged one, is never written into and
/// never removed: it is kept unchanged under a new name beside it
/// ("records.sqlite.broken-20270101T120000", its journal files with it),
/// and a new file is started in its place, so that neither what it holds
/// nor any record that follows is lost.
class LocalRecordFile
{
public:
    struct Opened {
        std::unique_ptr<RecordConnection> connection;
        /// What the user is told when a file was kept aside; empty when
        /// none was.
        QString keptAside;
    };

    /// Opens path for writing with its tables brought up to date; a file
    /// that cannot be used is kept aside first. RecordsError when the file
    /// cannot be opened or kept aside.
    static Opened open(const QString &path);

    /// Moves the file at path aside, as its failure says it must be; the
    /// message for the user. RecordsError when it cannot be moved: then
    /// nothing was started in its place.
    static QString keepAside(const QString &path, const RecordsError &failure,
                             const QDateTime &now = QDateTime::currentDateTime());

    /// The name beside path that a file kept aside at now gets:
    /// "PATH.broken-20270101T120000", "-2" and so on added while one of that
    /// name (or its journal) is already there.
    static QString asideName(const QString &path, const QDateTime &now);
};
