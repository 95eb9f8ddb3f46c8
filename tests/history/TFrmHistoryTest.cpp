// SPDX-License-Identifier: GPL-3.0-or-later
// The history window over a records file: the connected sensor's records,
// sorting, the kind filter, the details, and "Save Report..." answered by
// the test instead of the platform's dialog.
#include "QueryRecordSource.h"
#include "RecordConnection.h"
#include "RecordSamples.h"
#include "RecordSchema.h"
#include "RecordWriter.h"
#include "ReportFileDialog.h"
#include "TFrmHistory.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// Answers the save question with a file name, or cancels.
class AnsweringDialog : public ReportFileDialog
{
public:
    explicit AnsweringDialog(QString answer)
        : m_answer(std::move(answer))
    {
    }
    // Calls back before returning, so a test can check the result right after the click. On Cancel
    // the callback is never called, but the suggested name is kept either way.
    void askSaveFile(QWidget *, const QString &suggestedName, Chosen chosen) override
    {
        m_suggested = suggestedName;
        if (!m_answer.isEmpty())
            chosen(m_answer);
    }
    QString m_answer;
    QString m_suggested;
};

// Gives each test a records file of its own with four records for H-100 and one for another
// sensor, committed before a window reads it.
class HistoryWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_url = RecordsUrl::sqlite(m_dir.filePath(QStringLiteral("records.sqlite")));
        RecordConnection connection(m_url);
        connection.open();
        // The tables must exist before the writer inserts; the inserts then share one transaction.
        RecordSchema().ensure(connection);
        connection.begin();
        RecordWriter writer(connection);
        qint64 ms = 1741083330000;
        for (const ActionRecord::Kind kind : {ActionRecord::Kind::Identification, ActionRecord::Kind::ProductionCalibration,
                                              ActionRecord::Kind::ConfigurationWrite, ActionRecord::Kind::ProductionCalibration}) {
            ActionRecord record = sampleRecord(kind, sampleSensor(QStringLiteral("H-100")));
            // The size is read before this record is appended, so the stations run from bench-1 to
            // bench-4.
            record.station = QStringLiteral("bench-%1").arg(m_written.size() + 1);
            // Adds first, then assigns: the first record gets 1741083390000 and each later one
            // 60000 more, so sorting by time has no ties.
            record.timeMs = ms += 60000;
            writer.insert(record);
            m_written << record;
        }
        // Left out of m_written; it must appear neither in the window nor in the report.
        writer.insert(sampleRecord(ActionRecord::Kind::Identification, sampleSensor(QStringLiteral("OTHER"))));
        connection.commit();
        m_source = std::make_unique<QueryRecordSource>(m_url);
    }

    std::unique_ptr<TFrmHistory> openWindow()
    {
        auto window = std::make_unique<TFrmHistory>(*m_source, QStringLiteral("H-100"));
        // Connected before show() so that the signal cannot be missed. After five seconds without
        // it the caller gets null and must check for that.
        QSignalSpy loaded(window.get(), &TFrmHistory::loaded);
        window->show();
        if (!QTest::qWaitFor([&loaded] { return !loaded.isEmpty(); }, 5000))
            return nullptr;
        return window;
    }

    // Reads the model the table shows, so the texts come in the order and selection the user sees.
    QStringList column(const TFrmHistory &window, int column) const
    {
        QStringList texts;
        const QAbstractItemModel *model = window.table()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data().toString();
        return texts;
    }

    QTemporaryDir m_dir;
    RecordsUrl m_url;
    std::unique_ptr<QueryRecordSource> m_source;
    QList<ActionRecord> m_written;
};

TEST_F(HistoryWindow, ShowsTheSensorsRecordsSortedAndFilteredByKind)
{
    const auto window = openWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Sensor History - H-100"));
    EXPECT_EQ(column(*window, TFrmHistory::StationColumn),
              (QStringList{"bench-1", "bench-2", "bench-3", "bench-4"}));
    EXPECT_EQ(window->statusLabel()->text(), QStringLiteral("4 records"));
    // The identification judged nothing; the calibrations and the write
    // read back did.
    EXPECT_EQ(column(*window, TFrmHistory::OutcomeColumn), (QStringList{"done", "pass", "pass", "pass"}));

    // The times rise with the station number, so newest first is the reverse order.
    window->table()->sortByColumn(TFrmHistory::TimeColumn, Qt::DescendingOrder);
    EXPECT_EQ(column(*window, TFrmHistory::StationColumn),
              (QStringList{"bench-4", "bench-3", "bench-2", "bench-1"}));

    // Looked up by the entry's data and not its visible text or position. The second and fourth
    // records are calibrations, and the descending order survives the filter.
    window->kindFilter()->setCurrentIndex(window->kindFilter()->findData(QStringLiteral("calibration")));
    EXPECT_EQ(column(*window, TFrmHistory::StationColumn), (QStringList{"bench-4", "bench-2"}));
    EXPECT_EQ(column(*window, TFrmHistory::SummaryColumn).constFirst(), QStringLiteral("factor 27, average error 5 counts"));

    // Row 0 of the filtered table is the calibration from bench-4, not the first record written.
    window->table()->selectRow(0);
    EXPECT_TRUE(window->detailsView()->toPlainText().contains(QStringLiteral("Cal factor = 27 (limits 0 .. 255: within)")))
        << window->detailsView()->toPlainText().toStdString();

    // The first entry lifts the filter, and the four records return.
    window->kindFilter()->setCurrentIndex(0);
    EXPECT_EQ(column(*window, TFrmHistory::StationColumn).size(), 4);
}

TEST_F(HistoryWindow, SaveReportWritesThePdfWhereTheUserChose)
{
    const auto window = openWindow();
    ASSERT_TRUE(window);
    const QString path = m_dir.filePath(QStringLiteral("chosen.pdf"));
    auto dialog = std::make_unique<AnsweringDialog>(path);
    // Kept before the move so that the suggested name can be read after the click.
    AnsweringDialog *asked = dialog.get();
    window->setFileDialog(std::move(dialog));
    QSignalSpy saved(window.get(), &TFrmHistory::reportSaved);
    QTest::mouseClick(window->saveReportButton(), Qt::LeftButton);
    // Only the file name is compared, since the folder depends on the home of whoever runs the
    // test; HistoryDialogStart checks the folder.
    EXPECT_EQ(QFileInfo(asked->m_suggested).fileName(), QStringLiteral("report-H-100.pdf"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.constFirst().constFirst().toString(), path);

    QProcess text;
    // The "-" sends the text to standard output. The tool must be on the path, or
    // waitForFinished() returns false and the test fails.
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // Compatibility normalization turns ligatures in the extracted text, such as a joined "fi",
    // back into plain letters so that the words match.
    const QString out = QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(out.contains(QStringLiteral("Traceability report of sensor H-100"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("OTHER")));
}

struct StartCase {
    const char *label;
    bool documentsFolder; ///< whether the home folder has one
    const char *folder;   ///< where the dialog starts, under the home folder
};

// Makes GoogleTest name the case by its label when it fails.
std::ostream &operator<<(std::ostream &os, const StartCase &c)
{
    return os << c.label;
}

/// A home folder of the test's own, given back at the end.
class HistoryDialogStart : public HistoryWindow, public ::testing::WithParamInterface<StartCase>
{
protected:
    void SetUp() override
    {
        HistoryWindow::SetUp();
        ASSERT_TRUE(m_home.isValid());
        // Both values are saved before either is changed, so that TearDown() can put them back for
        // later tests in the same process.
        m_savedHome = qgetenv("HOME");
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // With this unset, Qt looks for the user's folder settings under HOME, which is now an
        // empty folder, and not in the tester's own configuration.
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        qputenv("HOME", m_savedHome);
        // qgetenv() gives a null array for a variable that was not set; that one is unset again
        // instead of being left behind as an empty value.
        if (m_savedConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_savedConfig);
    }

    QTemporaryDir m_home;
    QByteArray m_savedHome;
    QByteArray m_savedConfig;
};

TEST_P(HistoryDialogStart, SaveReportStartsInTheDocumentsFolder)
{
    if (GetParam().documentsFolder)
        ASSERT_TRUE(QDir(m_home.path()).mkdir(QStringLiteral("Documents")));
    const auto window = openWindow();
    ASSERT_TRUE(window);
    // An empty answer cancels: only the suggested path matters here, and no report is written.
    auto dialog = std::make_unique<AnsweringDialog>(QString());
    AnsweringDialog *asked = dialog.get();
    window->setFileDialog(std::move(dialog));

    QTest::mouseClick(window->saveReportButton(), Qt::LeftButton);

    // With a Documents folder the path is Documents/report-H-100.pdf under the home folder;
    // without one the file name sits directly in the home folder.
    EXPECT_EQ(asked->m_suggested, QDir(m_home.path()).filePath(QString::fromLatin1(GetParam().folder)));
}

INSTANTIATE_TEST_SUITE_P(
    History, HistoryDialogStart,
    ::testing::Values(StartCase{"DocumentsFolder", true, "Documents/report-H-100.pdf"},
                      StartCase{"HomeWhereThereIsNone", false, "report-H-100.pdf"}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(HistoryWindow, CancellingOrAnUnwritableFileSavesNothingAndSaysSo)
{
    const auto window = openWindow();
    ASSERT_TRUE(window);
    window->setFileDialog(std::make_unique<AnsweringDialog>(QString()));
    QSignalSpy saved(window.get(), &TFrmHistory::reportSaved);
    QTest::mouseClick(window->saveReportButton(), Qt::LeftButton);
    EXPECT_EQ(saved.size(), 0);
    // Cancelling is no failure, so the record count stays in the status line.
    EXPECT_EQ(window->statusLabel()->text(), QStringLiteral("4 records"));

    // The folder is never created, so the file cannot be opened for writing.
    const QString unwritable = m_dir.filePath(QStringLiteral("no-folder/report.pdf"));
    window->setFileDialog(std::make_unique<AnsweringDialog>(unwritable));
    QTest::mouseClick(window->saveReportButton(), Qt::LeftButton);
    // The same spy has watched both attempts, so zero covers the cancelled one too.
    EXPECT_EQ(saved.size(), 0);
    EXPECT_TRUE(window->statusLabel()->text().startsWith(QStringLiteral("The report was not saved: ")))
        << window->statusLabel()->text().toStdString();
    EXPECT_FALSE(QFileInfo::exists(unwritable));
}

TEST_F(HistoryWindow, RecordsThatCannotBeReadAreSaidAndNothingIsSaved)
{
    // No such file is created. The source is declared before the window, so it outlives the window
    // that reads from it.
    QueryRecordSource missing(RecordsUrl::sqlite(m_dir.filePath(QStringLiteral("missing.sqlite"))));
    TFrmHistory window(missing, QStringLiteral("H-100"));
    QSignalSpy loaded(&window, &TFrmHistory::loaded);
    window.show();
    // openWindow() would wait for loaded, which does not come here, so the status text is awaited
    // instead.
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.statusLabel()->text().startsWith(QStringLiteral("The records cannot be read")); }, 5000));
    EXPECT_TRUE(loaded.isEmpty());
    // With no records read there is nothing to report, so the button must stay disabled.
    EXPECT_FALSE(window.saveReportButton()->isEnabled());
}

} // namespace
