// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "RecordFilter.h"

#include <QList>
#include <QObject>
#include <QString>

/// Something records can be read from without waiting: a read is asked
/// for and answered later, on the asker's thread. Each answer carries the
/// ticket of its question, so that several readers can share a source.
class RecordSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Asks for the records that match; the ticket the answer will carry
    /// (recordsRead or readFailed).
    quint64 read(const RecordFilter &filter);

signals:
    /// The records that match, in time order; note says where they came
    /// from when it is not where they were asked from.
    void recordsRead(quint64 ticket, const QList<ActionRecord> &records, const QString &note);
    void readFailed(quint64 ticket, const QString &message);

protected:
    virtual void startRead(quint64 ticket, const RecordFilter &filter) = 0;

private:
    quint64 m_lastTicket = 0;
};
