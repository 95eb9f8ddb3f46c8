// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ConfigDescription.h"
#include "StopToken.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

class ConfigWriter;
struct Session;

/// Copies a stored configuration into the connected sensor one differing
/// field at a time, with the application's write primitives, and says how
/// the sensor and the stored configuration differ. Shared by the console
/// program's write and the application's Load.
class ConfigTransfer
{
public:
    /// One line of a comparison: a value that differs, as both sides show it.
    struct Difference {
        QString name;
        QString sensor;
        QString file;
        int field = -1;
        bool operator==(const Difference &) const = default;
    };

    ConfigTransfer(Session &session, ConfigWriter &writer);

    /// The values in which the sensor's reply differs from the stored one,
    /// field by field in reply order, both decoded in the sensor's context:
    /// every value of a differing field whose text differs, and the field's
    /// first value when none does. Both replies must be writable.
    static QList<Difference> differences(const QString &sensorText, const QString &storedText,
                                         const DecodingContext &context);
    /// "Range: sensor 1000, file 1200".
    static QString line(const Difference &difference);
    static QStringList lines(const QList<Difference> &differences);

    /// Writes the fields of storedText that differ from sensorText: the mode
    /// byte with its data filter through WriteModeByte (the stored mode and
    /// filter are put into the session's configuration for it), every other
    /// field through WriteParameter with its four digits as they stand.
    /// Reads nothing back. Returns the commands, in the order sent. The
    /// caller holds the link.
    QCoro::Task<QStringList> writeDifferences(QString sensorText, QString storedText, StopToken stop);

private:
    Session &m_session;
    ConfigWriter &m_writer;
};
