// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"
#include "StatisticsReader.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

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

    using PictureSaver = std::function<void(const QImage &picture, const QString &name)>;
    /// Where "&Statistics" reads the line's figures, and who saves its
    /// charts' pictures; without it the button stays disabled.
    void setStatistics(StatisticsReader reader, PictureSaver saver);

    /// Reads the records again.
    void refresh();

    const QString &sensorId() const { return m_sensorId; }
    const QList<ActionRecord> &records() const { return m_records; }
    QTableView *table() const { return m_table; }
    QComboBox *kindFilter() const { return m_kinds; }
    QPushButton *saveReportButton() const { return m_save; }
    QPushButton *statisticsButton() const { return m_statistics; }
    QLabel *statusLabel() const { return m_status; }
    QPlainTextEdit *detailsView() const { return m_details; }

signals:
    /// The records are in the table.
    void loaded(int count);
    void reportSaved(const QString &path);
    void statisticsOpened(QDialog *view);

private:
    void takeRecords(quint64 ticket, const QList<ActionRecord> &records, const QString &note);
    void takeFailure(quint64 ticket, const QString &message);
    void fillTable();
    void applyKindFilter();
    void showSelected();
    void saveReport();
    void writeReport(const QString &path);
    void openStatistics();

    QPointer<RecordSource> m_source;
    QString m_sensorId;
    QString m_sourceDescription;
    QList<ActionRecord> m_records;
    quint64 m_ticket = 0;
    std::unique_ptr<ReportFileDialog> m_fileDialog;
    std::optional<StatisticsReader> m_statisticsReader;
    PictureSaver m_pictureSaver;

    QStandardItemModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QTableView *m_table = nullptr;
    QComboBox *m_kinds = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_statistics = nullptr;
    QPushButton *m_close = nullptr;
    QPlainTextEdit *m_details = nullptr;
    QLabel *m_status = nullptr;
};
