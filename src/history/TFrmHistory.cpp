// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFrmHistory.h"

#include "QtReportFileDialog.h"
#include "RecordSource.h"
#include "RecordSummary.h"
#include "TFrmStatistics.h"
#include "ReportPrinter.h"
#include "StartFolder.h"
#include "TraceabilityReport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

/// What a column sorts by: the time as a number, the rest as shown.
constexpr int SortRole = Qt::UserRole + 1;
/// The record's kind name, which the kind filter matches.
constexpr int KindRole = Qt::UserRole + 2;
/// The record's place in records().
constexpr int IndexRole = Qt::UserRole + 3;

// The text doubles as the sort key, so a column that sorts by its text needs nothing more.
// fillTable() overwrites the key where the two must differ, as for the time.
QStandardItem *item(const QString &text)
{
    auto *cell = new QStandardItem(text);
    cell->setData(text, SortRole);
    cell->setEditable(false);
    return cell;
}

// Builds the text below the table: a heading line, the outcome with its reason if there is one,
// then one line for each detail and each measurement.
QString detailsText(const ActionRecord &r)
{
    QStringList lines;
    // One arg() call with all the texts replaces the markers in a single pass, so a "%1" inside a
    // station or operator name is left as it is.
    lines << QStringLiteral("%1, %2 UTC, station %3, operator %4, VerroLink %5")
                 .arg(r.kindTitle(), r.time().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), r.station,
                      r.operatorName, r.applicationVersion);
    lines << QStringLiteral("Outcome: %1").arg(ActionRecord::outcomeName(r.outcome))
                 + (r.reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.reason));
    // A detail of several lines is joined with commas to keep one line per key; the value is
    // copied first because replace() changes the string it is called on.
    for (auto it = r.details.cbegin(); it != r.details.cend(); ++it)
        lines << QStringLiteral("%1: %2").arg(it.key(), QString(it.value()).replace(u'\n', QStringLiteral(", ")));
    for (const Measurement &m : r.measurements) {
        // Trimming removes the blank that an empty unit leaves at the end.
        QString line = QStringLiteral("%1 = %2 %3").arg(m.name, QString::number(m.value, 'g', 10), m.unit).trimmed();
        // held has three states: unset means no verdict, and no limits are printed; otherwise it
        // says whether the value was within them. A missing limit leaves its side blank. A value
        // of 1.5 V held between 1 and 2 ends in "(limits 1 .. 2: within)".
        if (m.held)
            line += QStringLiteral(" (limits %1 .. %2: %3)")
                        .arg(m.lower ? QString::number(*m.lower) : QString(),
                             m.upper ? QString::number(*m.upper) : QString(),
                             *m.held ? QStringLiteral("within") : QStringLiteral("OUTSIDE"));
        lines << line;
    }
    return lines.join(u'\n');
}

} // namespace

// Builds the window, connects it and starts the first read as its last step, once the slots that
// take the answer are connected. From then on records flow from the source through takeRecords()
// into m_records, from there into the model by fillTable(), and through the sorting and filtering
// proxy to the table.
TFrmHistory::TFrmHistory(RecordSource &source, QString sensorId, QWidget *parent)
    : QDialog(parent)
    , m_source(&source)
    , m_sensorId(std::move(sensorId))
    , m_sourceDescription(QStringLiteral("the production records"))
    , m_fileDialog(std::make_unique<QtReportFileDialog>())
    , m_model(new QStandardItemModel(0, ColumnCount, this))
    , m_proxy(new QSortFilterProxyModel(this))
    , m_table(new QTableView(this))
    , m_kinds(new QComboBox(this))
    , m_refresh(new QPushButton(QStringLiteral("&Refresh"), this))
    , m_save(new QPushButton(QStringLiteral("Save Report..."), this))
    , m_statistics(new QPushButton(QStringLiteral("&Statistics"), this))
    , m_close(new QPushButton(QStringLiteral("Close"), this))
    , m_details(new QPlainTextEdit(this))
    , m_status(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Sensor History - %1").arg(m_sensorId));
    resize(820, 520);
    m_table->setObjectName(QStringLiteral("GridRecords"));
    m_kinds->setObjectName(QStringLiteral("CbKind"));
    m_refresh->setObjectName(QStringLiteral("BtnRefresh"));
    m_save->setObjectName(QStringLiteral("BtnSaveReport"));
    m_statistics->setObjectName(QStringLiteral("BtnStatistics"));
    m_close->setObjectName(QStringLiteral("BtnClose"));
    m_details->setObjectName(QStringLiteral("MemoDetails"));
    m_status->setObjectName(QStringLiteral("LblStatus"));

    m_model->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Action"), QStringLiteral("Outcome"),
                                        QStringLiteral("Station"), QStringLiteral("Operator"),
                                        QStringLiteral("Summary")});
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(SortRole);
    m_proxy->setFilterRole(KindRole);
    // Only the cells of the action column carry KindRole, so the filter has to look there.
    m_proxy->setFilterKeyColumn(ActionColumn);
    m_table->setModel(m_proxy);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(TimeColumn, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);

    // The empty data is what applyKindFilter() takes as "no filter"; the other entries carry the
    // kind's name, not the title shown.
    m_kinds->addItem(QStringLiteral("All actions"), QString());
    for (const ActionRecord::Kind kind : ActionRecord::RecordedKinds)
        m_kinds->addItem(ActionRecord::kindTitle(kind), ActionRecord::kindName(kind));
    m_details->setReadOnly(true);
    m_details->setMaximumHeight(130);
    // Saving waits for a read that brings records, and statistics for a reader from
    // setStatistics().
    m_save->setEnabled(false);
    m_statistics->setEnabled(false);

    auto *top = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral("Records of sensor %1").arg(m_sensorId), this);
    // Identities come from the sensor: shown as they are, never as markup.
    heading->setTextFormat(Qt::PlainText);
    m_status->setTextFormat(Qt::PlainText);
    top->addWidget(heading, 1);
    top->addWidget(new QLabel(QStringLiteral("Show:"), this));
    top->addWidget(m_kinds);
    top->addWidget(m_refresh);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_statistics);
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_details);
    layout->addLayout(buttons);

    connect(&source, &RecordSource::recordsRead, this, &TFrmHistory::takeRecords);
    connect(&source, &RecordSource::readFailed, this, &TFrmHistory::takeFailure);
    connect(m_kinds, &QComboBox::currentIndexChanged, this, &TFrmHistory::applyKindFilter);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TFrmHistory::showSelected);
    connect(m_refresh, &QPushButton::clicked, this, &TFrmHistory::refresh);
    connect(m_save, &QPushButton::clicked, this, &TFrmHistory::saveReport);
    connect(m_statistics, &QPushButton::clicked, this, &TFrmHistory::openStatistics);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    refresh();
}

TFrmHistory::~TFrmHistory() = default;

// Replaces the platform's dialog made in the constructor. With a null pointer saveReport() does
// nothing.
void TFrmHistory::setFileDialog(std::unique_ptr<ReportFileDialog> dialog)
{
    m_fileDialog = std::move(dialog);
}

// Both are kept for the views opened later; a view already open keeps what it was given.
void TFrmHistory::setStatistics(StatisticsReader reader, PictureSaver saver)
{
    m_statisticsReader = std::move(reader);
    m_pictureSaver = std::move(saver);
    m_statistics->setEnabled(true);
}

void TFrmHistory::openStatistics()
{
    if (!m_statisticsReader)
        return;
    // Beside the history, not over it: both stay usable.
    auto *view = new TFrmStatistics(*m_statisticsReader, this);
    view->setPictureSaver(m_pictureSaver);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setModal(false);
    view->show();
    emit statisticsOpened(view);
}

// Asks the source for this sensor's records and returns without them; the answer comes to
// takeRecords() or takeFailure(). Refresh stays disabled until one of them accepts it.
void TFrmHistory::refresh()
{
    if (!m_source)
        return;
    m_status->setText(QStringLiteral("Reading the records..."));
    m_refresh->setEnabled(false);
    RecordFilter filter;
    filter.sensorId = m_sensorId;
    // The latest ticket replaces the one before, so an answer to an earlier request no longer
    // matches and is dropped.
    m_ticket = m_source->read(filter);
}

void TFrmHistory::takeRecords(quint64 ticket, const QList<ActionRecord> &records, const QString &note)
{
    if (ticket != m_ticket)
        return;
    // Set before the table is filled, since each row stores its record's position in this list.
    m_records = records;
    fillTable();
    m_refresh->setEnabled(true);
    m_save->setEnabled(!m_records.isEmpty());
    const QString count = m_records.size() == 1 ? QStringLiteral("1 record")
                                                : QStringLiteral("%1 records").arg(m_records.size());
    m_status->setText(note.isEmpty() ? count : count + QStringLiteral(". ") + note);
    emit loaded(int(m_records.size()));
}

// Only the status and the Refresh button change: records from an earlier read stay in the table
// and can still be saved, and the user can try again.
void TFrmHistory::takeFailure(quint64 ticket, const QString &message)
{
    if (ticket != m_ticket)
        return;
    m_refresh->setEnabled(true);
    m_status->setText(QStringLiteral("The records cannot be read: %1").arg(message));
}

void TFrmHistory::fillTable()
{
    // Only the rows go; clear() would take the column headings with them.
    m_model->removeRows(0, m_model->rowCount());
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        const ActionRecord &r = m_records[i];
        QStandardItem *time = item(r.time().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // Sorting by the number keeps the true order where the local text cannot: when clocks are
        // set back, 02:30 occurs twice in one night.
        time->setData(r.timeMs, SortRole);
        // The position in m_records, kept because sorting and filtering give the row another
        // number in the table.
        time->setData(qlonglong(i), IndexRole);
        QStandardItem *action = item(r.kindTitle());
        action->setData(ActionRecord::kindName(r.kind), KindRole);
        // The cells must follow the order of the column headings set in the constructor.
        m_model->appendRow({time, action, item(ActionRecord::outcomeName(r.outcome)), item(r.station),
                            item(r.operatorName), item(RecordSummary::text(r))});
    }
    m_table->resizeColumnsToContents();
    // The old details may belong to a record that is no longer listed.
    m_details->clear();
}

// Narrows the table only. m_records keeps every kind, so a saved report is not limited to the rows
// on display.
void TFrmHistory::applyKindFilter()
{
    const QString kind = m_kinds->currentData().toString();
    // An empty expression matches every row. The anchors and the escaping make the match exact, so
    // a kind whose name is contained in another's does not bring that one in too.
    m_proxy->setFilterRegularExpression(
        kind.isEmpty() ? QRegularExpression()
                       : QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(kind))));
}

void TFrmHistory::showSelected()
{
    const QModelIndex current = m_table->currentIndex();
    // There is no current row after the table is emptied or when the filter leaves nothing to
    // select.
    if (!current.isValid()) {
        m_details->clear();
        return;
    }
    // The current cell may be in any column, but only the time cell holds the index, so it is
    // looked up in the same proxy row.
    const qsizetype i = m_proxy->index(current.row(), TimeColumn).data(IndexRole).toLongLong();
    // The check keeps a stale index from reading outside m_records.
    if (i >= 0 && i < m_records.size())
        m_details->setPlainText(detailsText(m_records[i]));
}

void TFrmHistory::saveReport()
{
    if (m_records.isEmpty() || !m_fileDialog)
        return;
    QString name = m_sensorId;
    // Characters that could act as a path separator or be refused in a file name become
    // underscores: "AB/12 3" gives "report-AB_12_3.pdf". The report itself still gets the
    // unchanged identity.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    // The answer can come long after this method has returned. The guarded pointer turns null if
    // the window is destroyed meanwhile, and the answer is then ignored.
    QPointer<TFrmHistory> self(this);
    // Where documents go, not wherever the program was started from.
    const QString suggested =
        QDir(startFolder(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("report-%1.pdf").arg(name));
    m_fileDialog->askSaveFile(this, suggested, [self](const QString &path) {
        if (self)
            self->writeReport(path);
    });
}

// Runs when the user has chosen a file, and uses the records held at that moment: a refresh that
// finished while the dialog was open is in the report.
void TFrmHistory::writeReport(const QString &path)
{
    TraceabilityReport report(m_sensorId, m_records);
    report.setOrigin(QDateTime::currentDateTimeUtc(), QCoreApplication::applicationVersion(), m_sourceDescription);
    // An empty text means the file was written; anything else is the reason shown to the user, and
    // reportSaved is not emitted.
    const QString problem = ReportPrinter::writePdf(report, path);
    if (!problem.isEmpty()) {
        m_status->setText(QStringLiteral("The report was not saved: %1").arg(problem));
        return;
    }
    m_status->setText(QStringLiteral("The report is saved in %1.").arg(path));
    emit reportSaved(path);
}
