// SPDX-License-Identifier: GPL-3.0-or-later
// The station window over four simulators' pseudo-terminals, driven as the
// operator drives it: Alt+A, a tile's own Calibrate, the plug-in option,
// closing during the calibrations.
#include "RecordQuery.h"
#include "RecordStore.h"
#include "SimProcess.h"
#include "Station.h"
#include "StationSocket.h"
#include "TFrmStation.h"

#include <QCheckBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using State = SocketState::State;

// Each test calls open() first, since the window, and with it the station and the store, does not
// exist before. The simulators and the folder belong to the fixture and outlast the window, so a
// second open() finds the same records.
class StationWindow : public ::testing::Test
{
protected:
    // An option left ticked by an earlier run would start calibrations as soon as a sensor is
    // identified and upset the expected counts.
    void SetUp() override { QSettings().remove(QLatin1String(TFrmStation::CalibrateOnPlugInKey)); }
    void TearDown() override
    {
        // Runs before the members are destroyed, so the window lets go of its ports and records
        // while the simulators and the folder still exist. If the window has gone already the
        // pointer is null and the delete does nothing.
        delete window.data();
        QSettings().remove(QLatin1String(TFrmStation::CalibrateOnPlugInKey));
    }

    /// One simulator a socket, each with latencyMs, and the window on them.
    void open(int sockets, int latencyMs)
    {
        QList<StationPort> ports;
        for (int i = 0; i < sockets; ++i) {
            // The link keeps its name when a sensor is plugged in again, so the window's port
            // stays valid.
            const QString link = dir.filePath(QStringLiteral("jig%1").arg(i + 1));
            sims.push_back(std::make_unique<SimProcess>(
                QStringList{QStringLiteral("--link"), link, QStringLiteral("--latency"), QString::number(latencyMs)}));
            ASSERT_FALSE(sims.back()->device().isEmpty());
            ports << *StationPort::parse(link);
        }
        RecordStore::Config config = RecordStore::Config::forUrl(RecordsUrl::sqlite(recordsPath()));
        config.origin.station = QStringLiteral("Bench 3");
        config.origin.operatorName = QStringLiteral("operator-b");
        // The window takes over the store. The QPointer turns null by itself when the window is
        // deleted, which the tests rely on after closing.
        window = new TFrmStation(std::make_unique<RecordStore>(config));
        // The same values as in StationRig, so the simulator's error of 5 gives the factor 27 here
        // as well.
        window->station().setInstallation(0, 1.0);
        window->usePorts(ports);
        window->show();
        // Key presses and focus need a window that is really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    QList<QWidget *> tiles() const
    {
        QList<QWidget *> found;
        // Finds the tiles by object name. The tests use the position in this list as the socket's
        // index, and the first test checks that by comparing each tile's port.
        for (QWidget *tile : window->findChildren<QWidget *>(QStringLiteral("StationTile")))
            found << tile;
        return found;
    }
    QString tileText(int i, const char *label) const
    {
        return tiles().at(i)->findChild<QLabel *>(QLatin1String(label))->text();
    }
    State state(int i) const { return window->station().sockets().at(size_t(i))->state().state(); }
    bool allIn(State wanted) const
    {
        // With no sockets the loop does not run and the answer is true, so a test that waits for
        // sockets to appear must check their number too.
        for (size_t i = 0; i < window->station().sockets().size(); ++i) {
            if (state(int(i)) != wanted)
                return false;
        }
        return true;
    }
    QString recordsPath() const { return dir.filePath(QStringLiteral("records.sqlite")); }
    // Reads the file directly, past the window's store. The tests delete the window first, so that
    // its store is done with the file.
    QList<ActionRecord> calibrationsKept()
    {
        RecordFilter filter;
        filter.kind = ActionRecord::Kind::ProductionCalibration;
        return RecordQuery::read(RecordsUrl::sqlite(recordsPath()), filter);
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<SimProcess>> sims;
    QPointer<TFrmStation> window;
};

TEST_F(StationWindow, AltACalibratesEveryTileAndTheCountsComeFromTheRecords)
{
    open(4, 20);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("VerroLink Station"))) << window->windowTitle().toStdString();
    ASSERT_EQ(tiles().size(), 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return allIn(State::Ready); }, 10000));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tileText(i, "LblPort"), dir.filePath(QStringLiteral("jig%1").arg(i + 1)));
        EXPECT_EQ(tileText(i, "LblState"), QStringLiteral("ready"));
        // The sensor's number comes first, followed by two blanks; what stands after them is left
        // open.
        EXPECT_TRUE(tileText(i, "LblSensor").startsWith(QStringLiteral("123456  ")));
    }
    // The grid: two rows of two, all alike.
    EXPECT_EQ(tiles().at(0)->y(), tiles().at(1)->y());
    EXPECT_EQ(tiles().at(0)->width(), tiles().at(1)->width());
    EXPECT_LT(tiles().at(1)->y(), tiles().at(2)->y());

    // Sent to the window and not to a button, so it is the shortcut itself that is tested.
    QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return allIn(State::Passed); }, 10000));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tileText(i, "LblState"), QStringLiteral("passed"));
        EXPECT_EQ(tileText(i, "LblFigures"), QStringLiteral("average error 5, factor 27"));
    }
    const auto *counts = window->findChild<QLabel *>(QStringLiteral("LblDayCounts"));
    // The label follows the records, which are written after the tiles have turned to passed, so
    // it is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counts->text() == QStringLiteral("Today: 4 passed, 0 failed"); }))
        << counts->text().toStdString();

    // A tile's own Calibrate runs that socket alone.
    auto *one = tiles().at(2)->findChild<QPushButton *>(QStringLiteral("BtnCalibrate"));
    // A click on a disabled button does nothing; checking first shows the real cause if this goes
    // wrong.
    ASSERT_TRUE(one->isEnabled());
    QTest::mouseClick(one, Qt::LeftButton);
    // The click is handled before mouseClick returns, so the run shows at once, while tile 0 still
    // holds its earlier result.
    EXPECT_EQ(state(2), State::Calibrating);
    EXPECT_EQ(state(0), State::Passed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state(2) == State::Passed; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counts->text() == QStringLiteral("Today: 5 passed, 0 failed"); }));

    window->close();
    // The window may delete itself or just hide when it is done; either one counts as closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull() || !window->isVisible(); }, 5000))
        << window->isClosing() << window->findChild<QLabel *>(QStringLiteral("LblStationProblem"))->text().toStdString();
    // Takes the store down with the window before the file is read, and does nothing if the window
    // has already gone.
    delete window.data();
    const QList<ActionRecord> records = calibrationsKept();
    // Four from Alt+A and one from the tile's own button.
    ASSERT_EQ(records.size(), 5);
    for (const ActionRecord &record : records) {
        EXPECT_EQ(record.station, QStringLiteral("Bench 3"));
        EXPECT_EQ(record.operatorName, QStringLiteral("operator-b"));
        EXPECT_TRUE(record.details.value(QLatin1String(StationSocket::PortKey)).startsWith(dir.path()));
    }

    // A new window on the same records starts with the day's counts.
    open(0, 20);
    // This window has no sockets and has calibrated nothing, so the five can come only from the
    // records file in the same folder.
    const auto *again = window->findChild<QLabel *>(QStringLiteral("LblDayCounts"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return again->text() == QStringLiteral("Today: 5 passed, 0 failed"); }))
        << again->text().toStdString();
}

TEST_F(StationWindow, ClosingDuringTheCalibrationsWaitsForASafeStepAndRecordsEachOnce)
{
    open(4, 120);
    ASSERT_TRUE(QTest::qWaitFor([&] { return allIn(State::Ready); }, 10000));
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BtnCalibrateAll")), Qt::LeftButton);
    // Two samples of ten on the first socket show that the runs are under way; at 120 ms an answer
    // there is ample time left to close in the middle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->station().sockets().at(0)->state().samples() >= 2; }, 10000));

    window->close();
    // close() comes back at once while the runs are still ending, so both checks have to stand
    // directly after it, before events are handled again.
    EXPECT_TRUE(window->isClosing());
    EXPECT_TRUE(window->isVisible()) << "the window stays until the sessions have ended";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull() || !window->isVisible(); }, 5000));
    EXPECT_TRUE(allIn(State::Aborted));
    delete window.data();
    const QList<ActionRecord> records = calibrationsKept();
    ASSERT_EQ(records.size(), 4);
    for (const ActionRecord &record : records)
        EXPECT_EQ(record.outcome, ActionRecord::Outcome::Aborted);
}

TEST_F(StationWindow, ASensorPluggedInIsCalibratedByItselfWhenTheOptionIsTicked)
{
    open(1, 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return allIn(State::Ready); }, 10000));
    auto *option = window->findChild<QCheckBox *>(QStringLiteral("CbCalibrateOnPlugIn"));
    option->click();
    // The option is stored on the click itself, not when the window closes.
    EXPECT_TRUE(QSettings().value(QLatin1String(TFrmStation::CalibrateOnPlugInKey)).toBool());

    sims.at(0)->sendSignal(SIGUSR1);
    // Seeing NoSensor first matters for the last check: a Passed after this must come from a new
    // run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state(0) == State::NoSensor; }, 5000));
    EXPECT_EQ(tileText(0, "LblState"), QStringLiteral("no sensor"));
    EXPECT_EQ(tileText(0, "LblSensor"), QString());
    EXPECT_EQ(tileText(0, "LblFigures"), QString()) << "the figures left with their sensor";
    sims.at(0)->sendSignal(SIGUSR2);
    // Nothing was pressed since the sensor came back, so identifying it was enough to start the
    // calibration.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state(0) == State::Passed; }, 10000)) << tileText(0, "LblState").toStdString();
}

TEST_F(StationWindow, ThePortsAreEditedInTheWindowAndKeptInTheSettings)
{
    QSettings settings;
    // Put aside because pressing Return below overwrites the stored ports; the end of the test
    // puts them back.
    const QVariant savedPorts = settings.value(QLatin1String(TFrmStation::PortsKey));
    open(0, 20);
    auto *calibrateAll = window->findChild<QPushButton *>(QStringLiteral("BtnCalibrateAll"));
    EXPECT_FALSE(calibrateAll->isEnabled()) << "no sensor is ready";
    for (int i = 0; i < 2; ++i) {
        // Started here and not in open(), because this time the ports are to be typed into the
        // window.
        sims.push_back(std::make_unique<SimProcess>(
            QStringList{QStringLiteral("--link"), dir.filePath(QStringLiteral("bay%1").arg(i + 1))}));
        ASSERT_FALSE(sims.back()->device().isEmpty());
    }
    // Alt+P reaches the ports; Return takes them.
    QTest::keyClick(window, Qt::Key_P, Qt::AltModifier);
    auto *ports = window->findChild<QLineEdit *>(QStringLiteral("EdStationPorts"));
    // keyClicks would reach the field without focus too, so this line is what proves that Alt+P
    // works.
    ASSERT_EQ(QApplication::focusWidget(), ports);
    // Typing then replaces whatever the field holds instead of adding to it.
    ports->selectAll();
    QTest::keyClicks(ports, QStringLiteral("%1, %2").arg(dir.filePath(QStringLiteral("bay1")), dir.filePath(QStringLiteral("bay2"))));
    QTest::keyClick(ports, Qt::Key_Return);
    // The window starts with no sockets and allIn() would be true at once, so the two tiles are
    // asked for first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tiles().size() == 2 && allIn(State::Ready); }, 10000));
    EXPECT_EQ(settings.value(QLatin1String(TFrmStation::PortsKey)).toString(),
              QStringLiteral("%1, %2").arg(dir.filePath(QStringLiteral("bay1")), dir.filePath(QStringLiteral("bay2"))));
    EXPECT_TRUE(calibrateAll->isEnabled());
    // Reads the stored text back into ports, which shows that what was saved can be used at the
    // next start.
    EXPECT_EQ(TFrmStation::storedPorts().size(), 2);

    // Tab goes along the rows as they are seen, then into the tiles.
    QStringList order;
    // Starts from the ports' field, which keeps the focus after Return. Three steps cross the
    // window's own controls and the fourth lands on the first tile's button.
    for (int i = 0; i < 4; ++i) {
        // The widget with the focus is asked for anew each time, because every Tab moves it on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, QStringList({"BtnUsePorts", "BtnCalibrateAll", "CbCalibrateOnPlugIn", "BtnCalibrate"}));

    // A word that is no port is refused where the operator looks.
    ports->setText(QStringLiteral("1, bench"));
    QTest::keyClick(ports, Qt::Key_Return);
    EXPECT_EQ(window->findChild<QLabel *>(QStringLiteral("LblStationProblem"))->text(),
              QStringLiteral("'bench' is neither a port number (1 or more) nor a device path"));
    // The 1 in the refused text is valid by itself, yet nothing of the list is taken and the two
    // tiles stay as they were.
    EXPECT_EQ(tiles().size(), 2);
    // An invalid value means that the key was not there before, so it is removed rather than
    // stored empty.
    if (savedPorts.isValid())
        settings.setValue(QLatin1String(TFrmStation::PortsKey), savedPorts);
    else
        settings.remove(QLatin1String(TFrmStation::PortsKey));
}

} // namespace
