// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>

/// One sensor's traceability report as an HTML document: its identity,
/// the final configuration, every action in time order with station,
/// operator and outcome, and each production calibration's samples and
/// limits. Every text from the records is escaped.
class TraceabilityReport
{
public:
    /// records: the sensor's records, in any order.
    TraceabilityReport(QString sensorId, QList<ActionRecord> records);

    /// When, by which program and from where the report was made.
    void setOrigin(const QDateTime &generatedAt, const QString &applicationVersion, const QString &source);

    const QString &sensorId() const { return m_sensorId; }
    /// In time order.
    const QList<ActionRecord> &records() const { return m_records; }
    /// The identity as last recorded.
    RecordedSensor identity() const;
    /// The latest record that carries a configuration text; nullptr when none does.
    const ActionRecord *finalConfiguration() const;

    QString title() const;
    QString html() const;

private:
    QString identityHtml() const;
    QString configurationHtml() const;
    QString actionsHtml() const;
    QString calibrationsHtml() const;

    QString m_sensorId;
    QList<ActionRecord> m_records;
    QDateTime m_generatedAt;
    QString m_applicationVersion;
    QString m_source;
};
