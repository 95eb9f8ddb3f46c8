// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class RecordSource;
class ReportFileDialog;

/// The connected sensor's history: its records in a table that sorts by
/// any column and filters by kind, the selected record's details below,
/// and "Save Report..." for its traceability report as a PDF. Reads go
/// through a RecordSource, so the window never waits for a database.
class TFrmHistory : public QDialog
{
    Q_OBJECT

public:
    enum Column { TimeColumn, ActionColumn, OutcomeColumn, StationColumn, OperatorColumn, SummaryColumn, ColumnCount };

    /// source must outlive the window's reads; sensorId is the connected sensor's SensorId.
    TFrmHistory(RecordSource &source, QString sensorId, QWidget *parent = nullptr);
    ~TFrmHistory() override;

    /// Replaces the platform's save dialog (tests answer it themselves).
    void setFileDialog(std::unique_ptr<ReportFileDialog> dialog);
    /// Where the records come from, named in the report.
    void setSourceDescription(const QString &description) { m_sourceDescription = description; }

    /// Reads the records again.
    void refresh();

    const QString &sensorId() const { return m_sensorId; }
    const QList<ActionRecord> &records() const { return m_records; }
    QTableView *table() const { return m_table; }
    QComboBox *kindFilter() const { return m_kinds; }
    QPushButton *saveReportButton() const { return m_save; }
    QLabel *statusLabel() const { return m_status; }
    QPlainTextEdit *detailsView() const { return m_details; }

signals:
    /// The records are in the table.
    void loaded(int count);
    void reportSaved(const QString &path);

private:
    void takeRecords(quint64 ticket, const QList<ActionRecord> &records, const QString &note);
    void takeFailure(quint64 ticket, const QString &message);
    void fillTable();
    void applyKindFilter();
    void showSelected();
    void saveReport();
    void writeReport(const QString &path);

    QPointer<RecordSource> m_source;
    QString m_sensorId;
    QString m_sourceDescription;
    QList<ActionRecord> m_records;
    quint64 m_ticket = 0;
    std::unique_ptr<ReportFileDialog> m_fileDialog;

    QStandardItemModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QTableView *m_table = nullptr;
    QComboBox *m_kinds = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
    QPlainTextEdit *m_details = nullptr;
    QLabel *m_status = nullptr;
};
