// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics view over a records file: the choices filled from the
// records, the three charts of the chosen measurement with their limits,
// the station and period choices, a database that cannot be read, and
// every control and each chart's picture menu within the keyboard's reach.
#include "QueryRecordSource.h"
#include "RecordConnection.h"
#include "RecordFactory.h"
#include "RecordSamples.h"
#include "RecordSchema.h"
#include "RecordWriter.h"
#include "TFrmHistory.h"
#include "TFrmStatistics.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace {

// Runs the statistics window against a real SQLite records file and checks what its choices,
// charts and labels show. The fixture writes six records into a temporary directory before each
// test, then opens a view whose clock stands at 6 March 2025, 12:00 UTC, and whose saved pictures
// land in the fixture. The view reads its records and tells the result through a signal, so a test
// changes a choice, lets the event loop run until the charts or figures have caught up, and only
// then compares. Times are built in UTC, so the days do not depend on the machine's time zone.
qint64 at(int day, int hour)
{
    return QDateTime(QDate(2025, 3, day), QTime(hour, 0), Qt::UTC).toMSecsSinceEpoch();
}

QStringList seriesNames(QChartView *view)
{
    QStringList names;
    for (const QAbstractSeries *series : view->chart()->series())
        names << series->name();
    return names;
}

// Compares only the start because a series name carries its value: "Mean 7.8" is found whatever
// digits or text follow.
bool hasSeriesStartingWith(QChartView *view, const QString &start)
{
    const QStringList names = seriesNames(view);
    return std::any_of(names.cbegin(), names.cend(), [&start](const QString &n) { return n.startsWith(start); });
}

class StatisticsView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a directory there is nowhere to put the records file, so the test stops here.
        ASSERT_TRUE(m_dir.isValid());
        m_url = RecordsUrl::sqlite(m_dir.filePath(QStringLiteral("records.sqlite")));
        RecordConnection connection(m_url);
        connection.open();
        RecordSchema().ensure(connection);
        connection.begin();
        RecordWriter writer(connection);
        // Average errors 3, 5, 7, 20 on line-1 and 4 on line-2; 20 fails.
        const QList<std::tuple<int, int, const char *>> calibrations{
            {3, 4, "line-1"}, {5, 4, "line-1"}, {7, 5, "line-1"}, {20, 5, "line-1"}, {4, 6, "line-2"}};
        // The hour runs on across the days, giving 4 March 8:00 and 9:00, 5 March 10:00 and 11:00,
        // and 6 March 12:00. Insertion order is therefore time order, which the moving ranges of
        // the control chart rely on. The last record falls on the very moment the view's clock
        // shows, so a count of five also needs the period to include the present.
        int hour = 8;
        for (const auto &[error, day, station] : calibrations) {
            ActionRecord r = RecordFactory::productionCalibration(
                sampleSensor(QStringLiteral("S%1").arg(hour)),
                {QStringList(10, QStringLiteral("+0005")), error, 1.0, 27, QStringLiteral("Piggy#1B04")},
                error > 12 ? ActionRecord::Outcome::Fail : ActionRecord::Outcome::Pass);
            r.timeMs = at(day, hour++);
            r.station = QLatin1String(station);
            writer.insert(r);
        }
        // A record without measurements gives the kind choice a second entry. Its station is one
        // the calibrations already use, so the stations stay at two.
        ActionRecord identification = sampleRecord(ActionRecord::Kind::Identification);
        identification.timeMs = at(6, 9);
        identification.station = QStringLiteral("line-2");
        writer.insert(identification);
        connection.commit();
    }

    /// Open and showing the charts of its first choice.
    std::unique_ptr<TFrmStatistics> openView(const RecordsUrl &url)
    {
        auto view = std::make_unique<TFrmStatistics>(StatisticsReader(url));
        // The period counts back from this clock. Fixed here, "Last 7 days" covers 4 to 6 March on
        // whatever day the test runs.
        view->setClock([] { return at(6, 12); });
        // The saver writes into the fixture's members, so the view must not outlive the test that
        // opened it.
        view->setPictureSaver([this](const QImage &picture, const QString &name) {
            m_savedName = name;
            m_savedPicture = picture;
        });
        view->show();
        return view;
    }

    /// The next charts shown after whatever was asked.
    static bool chartsShown(QSignalSpy &spy, int count = 1)
    {
        // Counts the signals since the spy was made, so it returns at once if enough have already
        // come. Otherwise it runs the event loop for up to 10 s. Tests attach the spy after
        // openView() returns and rely on the first charts coming later, from the event loop.
        return QTest::qWaitFor([&spy, count] { return spy.size() >= count; }, 10000);
    }

    void chooseCalibration(TFrmStatistics &view, QSignalSpy &shown)
    {
        const int index = view.kindBox()->findData(QStringLiteral("calibration"));
        ASSERT_GE(index, 0);
        // Taken before the kind changes, so that charts already shown do not count as the answer.
        const int before = int(shown.size());
        view.kindBox()->setCurrentIndex(index);
        // Looked up right after the kind changed, with no wait between: the measurement box has to
        // be refilled within setCurrentIndex(). Before that change the text would not be found,
        // since the first kind has no measurements.
        const int average = view.measurementBox()->findText(QStringLiteral("Average error (counts)"));
        ASSERT_GE(average, 0);
        view.measurementBox()->setCurrentIndex(average);
        // A new signal alone is not enough, as it may belong to the measurement the kind started
        // with. The name of the shown figures tells that the chosen one has arrived.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return shown.size() > before && view.shown() && view.shown()->figures.key.name == "Average error"; },
            10000));
    }

    QTemporaryDir m_dir;
    RecordsUrl m_url;
    QString m_savedName;
    QImage m_savedPicture;
};

TEST_F(StatisticsView, ShowsTheChosenMeasurementWithItsLimitsControlLinesAndDailyYield)
{
    auto view = openView(m_url);
    QSignalSpy shown(view.get(), &TFrmStatistics::chartsShown);
    ASSERT_TRUE(chartsShown(shown));
    EXPECT_EQ(view->kindBox()->count(), 2);
    // One entry for all stations, then line-1 and line-2.
    EXPECT_EQ(view->stationBox()->count(), 3);
    EXPECT_FALSE(view->measurementBox()->isEnabled()) << "an identification measures nothing";
    chooseCalibration(*view, shown);
    EXPECT_TRUE(view->measurementBox()->isEnabled());

    EXPECT_EQ(view->shown()->figures.n, 5);
    // Each value once: the count axis is ticked on whole records, not 0.2.
    const auto *counts = qobject_cast<QValueAxis *>(view->histogramView()->chart()->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(counts);
    // A range of 0 to 2 with three ticks puts them at 0, 1 and 2.
    EXPECT_EQ(counts->min(), 0.0);
    EXPECT_EQ(counts->max(), 2.0);
    EXPECT_EQ(counts->tickCount(), 3);
    EXPECT_TRUE(hasSeriesStartingWith(view->histogramView(), QStringLiteral("Lower limit 1")));
    EXPECT_TRUE(hasSeriesStartingWith(view->histogramView(), QStringLiteral("Upper limit 12")));
    // 3, 5, 7, 20, 4 in time order: mean 7.8, moving ranges 2, 2, 13, 16.
    EXPECT_TRUE(hasSeriesStartingWith(view->controlView(), QStringLiteral("Mean 7.8")));
    // Only the presence of the control limit is checked; its value is left open.
    EXPECT_TRUE(hasSeriesStartingWith(view->controlView(), QStringLiteral("UCL ")));
    // The comparison covers the order too, one series for each station.
    EXPECT_EQ(seriesNames(view->yieldView()), (QStringList{QStringLiteral("line-1"), QStringLiteral("line-2")}));
    EXPECT_TRUE(view->figuresLabel()->text().contains(QStringLiteral("5 records: 4 passed, 1 failed")))
        << view->figuresLabel()->text().toStdString();
    // Four of the five calibrations passed, and 4 / 5 is 80.0%. The identification is not counted,
    // being of another kind.
    EXPECT_TRUE(view->figuresLabel()->text().contains(QStringLiteral("yield 80.0%")));
}

TEST_F(StatisticsView, AStationAndAPeriodNarrowTheFigures)
{
    auto view = openView(m_url);
    QSignalSpy shown(view.get(), &TFrmStatistics::chartsShown);
    ASSERT_TRUE(chartsShown(shown));
    chooseCalibration(*view, shown);

    view->stationBox()->setCurrentIndex(view->stationBox()->findData(QStringLiteral("line-1")));
    // Waits for the figures themselves: without line-2's single calibration, four of the five
    // remain.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->shown() && view->shown()->figures.n == 4; }, 10000));
    EXPECT_EQ(seriesNames(view->yieldView()), QStringList{QStringLiteral("line-1")});
    EXPECT_EQ(view->measurementBox()->currentText(), QStringLiteral("Average error (counts)"));

    // A week later the last 7 days hold none of these records.
    view->stationBox()->setCurrentIndex(0);
    // Back to all stations first, so that the next step tests the period alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->shown() && view->shown()->figures.n == 5; }, 10000));
    // Seven days back from 20 March reach only to about 13 March, while the newest record is from
    // 6 March. The new clock takes effect with the refresh() below.
    view->setClock([] { return at(20, 12); });
    ASSERT_EQ(view->periodBox()->currentText(), QStringLiteral("Last 7 days"));
    view->refresh();
    // The kinds on offer come from the records of the period, so an empty period empties the box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->kindBox()->count() == 0; }, 10000));
    EXPECT_EQ(view->statusLabel()->text(), QStringLiteral("No records in this period."));
    EXPECT_FALSE(view->shown());
}

TEST_F(StatisticsView, ADatabaseThatCannotBeReadIsSaid)
{
    // SQLite can create a missing file but not a missing directory, so opening this path fails.
    auto view = openView(RecordsUrl::sqlite(m_dir.filePath(QStringLiteral("missing/records.sqlite"))));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->statusLabel()->text().startsWith(QStringLiteral("The statistics cannot be read")); },
        10000))
        << view->statusLabel()->text().toStdString();
}

TEST_F(StatisticsView, TheKeyboardReachesEveryChoiceAndEachChartsPictureMenu)
{
    auto view = openView(m_url);
    QSignalSpy shown(view.get(), &TFrmStatistics::chartsShown);
    ASSERT_TRUE(chartsShown(shown));
    // A kind with measurements, so that every choice can take the focus.
    chooseCalibration(*view, shown);
    view->activateWindow();
    // Keyboard focus belongs to the active window; until this one is active, focusWidget() would
    // not tell where the keys go.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));

    // The period box comes last on purpose: the Tab keys below start from it.
    const QList<std::pair<Qt::Key, QWidget *>> mnemonics{{Qt::Key_A, view->kindBox()},
                                                         {Qt::Key_M, view->measurementBox()},
                                                         {Qt::Key_T, view->stationBox()},
                                                         {Qt::Key_P, view->periodBox()}};
    for (const auto &[key, box] : mnemonics) {
        QTest::keyClick(view.get(), key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), box) << box->objectName().toStdString();
    }

    // Two Tabs, because one more control lies between the period box and the histogram.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const QList<std::pair<QChartView *, QString>> charts{{view->histogramView(), QStringLiteral("histogram.png")},
                                                         {view->controlView(), QStringLiteral("control-chart.png")},
                                                         {view->yieldView(), QStringLiteral("yield.png")}};
    // The list follows the tab order. Each round ends with a Tab that must land on the next chart.
    for (const auto &[chart, name] : charts) {
        ASSERT_EQ(QApplication::focusWidget(), chart) << name.toStdString();
        // What the menu key sends to the widget with the focus.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(10, 10), chart->mapToGlobal(QPoint(10, 10)));
        // The test goes on to press keys once this call returns, so the chart has to open its menu
        // without blocking.
        QApplication::sendEvent(chart, &menuKey);
        auto *menu = chart->findChild<QMenu *>();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        // The three names differ, so a name left from the chart before cannot pass for this one.
        EXPECT_EQ(m_savedName, name);
        EXPECT_EQ(m_savedPicture.size(), chart->size());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(StatisticsView, OpensFromTheHistoryWindow)
{
    QueryRecordSource source(m_url);
    TFrmHistory history(source, QStringLiteral("S8"));
    EXPECT_FALSE(history.statisticsButton()->isEnabled());
    history.setStatistics(StatisticsReader(m_url), {});
    EXPECT_EQ(history.statisticsButton()->text(), QStringLiteral("&Statistics"));
    // Attached before the click, because the signal is expected by the time click() returns.
    QSignalSpy opened(&history, &TFrmHistory::statisticsOpened);
    history.show();
    history.statisticsButton()->click();
    ASSERT_EQ(opened.size(), 1);
    // The signal carries a plain QDialog pointer; the cast checks that the dialog really is the
    // statistics view.
    auto *view = qobject_cast<TFrmStatistics *>(opened.first().first().value<QDialog *>());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    QSignalSpy shown(view, &TFrmStatistics::chartsShown);
    EXPECT_TRUE(chartsShown(shown));
}

} // namespace
