// SPDX-License-Identifier: GPL-3.0-or-later
// Four sockets of one station, each on its own simulator's pseudo-terminal:
// calibrated together, one failing and one pulled out mid-way, the station
// closed mid-way; what the records keep afterwards.
#include "Await.h"
#include "StationRig.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>

namespace {

using State = SocketState::State;

// Builds the latency part of one simulator's arguments, which addSockets adds after its own log
// and link arguments. A test takes 20 where the runs should finish quickly and 120 where they must
// still be going when it steps in.
QStringList socketArguments(int latencyMs)
{
    return {QStringLiteral("--latency"), QString::number(latencyMs)};
}

/// When each socket's calibration began and ended, on one clock.
struct Spans {
    // Has to be built after addSockets and before calibrateAll: both vectors get their size from
    // the sockets present now, and a run begun earlier would show a late beginning.
    explicit Spans(Station &station)
    {
        clock.start();
        begun.resize(station.sockets().size(), -1);
        ended.resize(station.sockets().size(), -1);
        // With context as the receiver the connection ends together with this object, so the
        // lambda is not called on a Spans that has gone.
        QObject::connect(&station, &Station::socketChanged, &context, [this, &station](int i) {
            const State state = station.sockets().at(size_t(i))->state().state();
            // -1 stands for "not seen yet". The first change to Calibrating sets the time and
            // later changes during the same run leave it alone.
            if (state == State::Calibrating && begun[size_t(i)] < 0)
                begun[size_t(i)] = clock.elapsed();
            // An end is taken only after a beginning, so a change while the socket is still Ready
            // leaves -1 in place.
            if (state != State::Calibrating && begun[size_t(i)] >= 0 && ended[size_t(i)] < 0)
                ended[size_t(i)] = clock.elapsed();
        });
    }

    QElapsedTimer clock;
    std::vector<qint64> begun;
    std::vector<qint64> ended;
    // Declared last and therefore destroyed first: the connection is cut before the vectors it
    // writes to are gone.
    QObject context;
};

TEST(StationOverPty, FourSensorsCalibrateAtOnceEachWithTheSingleSensorSequence)
{
    StationRig rig;
    ASSERT_TRUE(rig.addSockets({socketArguments(20), socketArguments(20), socketArguments(20), socketArguments(20)}));
    ASSERT_TRUE(rig.waitUntil([&] { return rig.allIn(State::Ready); })) << "every sensor identified";
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(rig.socket(i).state().sensorId().isEmpty());
        // Empties the simulator's log of what came in while the sensor was identified, so that the
        // log taken after the run holds the calibration's lines alone.
        rig.received(i);
    }

    Spans spans(*rig.station);
    // Returns how many runs it started, here one for each ready sensor.
    EXPECT_EQ(rig.station->calibrateAll(), 4);
    ASSERT_TRUE(rig.waitUntil([&] { return rig.allIn(State::Passed); })) << "every calibration passed";

    // Each run overlaps every other: all began before the first ended.
    const qint64 lastBegun = *std::max_element(spans.begun.cbegin(), spans.begun.cend());
    // A socket whose end was missed still holds -1. That becomes the minimum, and the comparison
    // below fails, because no beginning that was seen is less than -1.
    const qint64 firstEnded = *std::min_element(spans.ended.cbegin(), spans.ended.cend());
    EXPECT_LT(lastBegun, firstEnded);

    // Leaves time for the last lines to reach the logs, and for a command sent after the pass to
    // show up as one line too many.
    QTest::qWait(200);
    for (int i = 0; i < 4; ++i) {
        const SocketState &state = rig.socket(i).state();
        // The rig installs the station with 0 and 1.0; with the simulator's error of 5 in each
        // sample the average is 5 and the factor 27, the same factor calibrationLines() ends with.
        EXPECT_EQ(state.factor(), 27);
        EXPECT_EQ(state.averageError(), 5u);
        const QList<SimProcess::Logged> logged = rig.sims.at(size_t(i))->takeLogged();
        QStringList lines;
        for (const SimProcess::Logged &l : logged)
            lines << l.line;
        // Compares order and number as well as text: the default, ten empty lines and the factor
        // make twelve, so a sample asked for twice or left out fails.
        EXPECT_EQ(lines, StationRig::calibrationLines()) << "socket " << i;
        // The default factor settles 100 ms before the first sample is asked for.
        ASSERT_GE(logged.size(), 2);
        // Entry 0 is the default factor and entry 1 the first sample request. The limit of 95
        // allows 5 ms of timing slack below the 100 ms.
        EXPECT_GE(logged.at(1).atMs - logged.at(0).atMs, 95.0) << "socket " << i;
    }
    // The day's counts are read back from the store once its writes are in.
    EXPECT_TRUE(rig.waitUntil([&] { return rig.station->counts() == DayCounts{4, 0}; }))
        << rig.station->counts().passed << " passed, " << rig.station->counts().failed << " failed";

    // keptCalibrations() destroys the station and shuts the store down before it reads, so
    // rig.station, rig.socket() and rig.state() must not be used after this call.
    const QList<ActionRecord> records = rig.keptCalibrations();
    ASSERT_EQ(records.size(), 4);
    QStringList ports;
    for (const ActionRecord &record : records) {
        EXPECT_EQ(record.outcome, ActionRecord::Outcome::Pass);
        EXPECT_EQ(record.station, StationRig::StationName);
        EXPECT_EQ(record.operatorName, StationRig::OperatorName);
        ports << record.details.value(QLatin1String(StationSocket::PortKey));
    }
    // Four runs at once may be recorded in any order. Sorted, the names socket1 to socket4 line up
    // with the index again.
    ports.sort();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ports.at(i), rig.dir.filePath(QStringLiteral("socket%1").arg(i + 1)));
}

TEST(StationOverPty, OneFailingAndOnePulledOutEndOnTheirOwnWhileTheOthersPass)
{
    StationRig rig;
    // Socket 2's jig reads no error at all; socket 3 answers slowly enough
    // to be pulled out mid-way.
    ASSERT_TRUE(rig.addSockets({socketArguments(20),
                                socketArguments(20) << QStringLiteral("--cal-error") << QStringLiteral("0"),
                                socketArguments(120), socketArguments(20)}));
    ASSERT_TRUE(rig.waitUntil([&] { return rig.allIn(State::Ready); }));

    // The socket that will fail starts like the others, since its fault shows only in the samples.
    EXPECT_EQ(rig.station->calibrateAll(), 4);
    // Index 2 is socket 3. Three samples of the ten in a run mean that the calibration is well
    // begun but cannot be finished.
    ASSERT_TRUE(rig.waitUntil([&] { return rig.socket(2).state().samples() >= 3; }));
    // SIGUSR1 makes the simulator take its sensor away; SIGUSR2 further down brings it back.
    rig.sims.at(2)->sendSignal(SIGUSR1);
    // All four end states are awaited in one condition because the sockets finish at different
    // times, and a pass must still stand after a neighbour has failed or been pulled out.
    ASSERT_TRUE(rig.waitUntil([&] {
        return rig.state(0) == State::Passed && rig.state(1) == State::Failed && rig.state(2) == State::Aborted
            && rig.state(3) == State::Passed;
    }));
    // With --cal-error 0 the average is 0, below the lower limit of 1. The simulator's usual 5
    // lies inside the range, so the other sockets are not affected.
    EXPECT_EQ(rig.socket(1).state().reason(), QStringLiteral("the average error lies outside 1 to 12"))
        << rig.socket(1).state().reason().toStdString();
    EXPECT_EQ(rig.socket(2).state().reason(), SocketState::PulledOutReason);
    EXPECT_FALSE(rig.socket(2).state().present());
    // The day's counts are read back from the store once its writes are in.
    EXPECT_TRUE(rig.waitUntil([&] { return rig.station->counts() == DayCounts{2, 2}; }))
        << rig.station->counts().passed << " passed, " << rig.station->counts().failed << " failed";

    // Plugged in again, it is identified by itself and can be calibrated.
    rig.sims.at(2)->sendSignal(SIGUSR2);
    ASSERT_TRUE(rig.waitUntil([&] { return rig.state(2) == State::Ready; }));
    // The reason belongs to the run that was lost and must not stay on the socket once a sensor is
    // identified again.
    EXPECT_TRUE(rig.socket(2).state().reason().isEmpty());

    const QList<ActionRecord> records = rig.keptCalibrations();
    ASSERT_EQ(records.size(), 4) << "each calibration recorded once";
    // The order of the records is not fixed, so they are looked up by port. A second record for a
    // port would replace the first here, which is why the number is checked beforehand.
    QMap<QString, ActionRecord> byPort;
    for (const ActionRecord &record : records)
        byPort.insert(record.details.value(QLatin1String(StationSocket::PortKey)), record);
    // Gives the link name that addSockets made for index i, so 0 becomes socket1. The records hold
    // this link and not the terminal behind it, so the name stays the same when a sensor comes
    // back on a new terminal.
    const auto port = [&](int i) { return rig.dir.filePath(QStringLiteral("socket%1").arg(i + 1)); };
    EXPECT_EQ(byPort.value(port(0)).outcome, ActionRecord::Outcome::Pass);
    // The socket shows Failed while its record says Aborted. The two are separate values, so a
    // change to one does not carry over to the other.
    EXPECT_EQ(byPort.value(port(1)).outcome, ActionRecord::Outcome::Aborted);
    EXPECT_EQ(byPort.value(port(2)).outcome, ActionRecord::Outcome::Aborted);
    // The record words the loss with the run's own LostReason, whereas the socket shows
    // PulledOutReason for the same event.
    EXPECT_EQ(byPort.value(port(2)).reason, OffsetCalibrationRun::LostReason);
    EXPECT_EQ(byPort.value(port(3)).outcome, ActionRecord::Outcome::Pass);
}

TEST(StationOverPty, ClosingDuringTheCalibrationsCancelsEachAtASafeStep)
{
    StationRig rig;
    // At 120 ms an answer, ten samples take more than a second, which leaves room to close the
    // station while all four are still sampling.
    ASSERT_TRUE(rig.addSockets({socketArguments(120), socketArguments(120), socketArguments(120), socketArguments(120)}));
    ASSERT_TRUE(rig.waitUntil([&] { return rig.allIn(State::Ready); }));
    for (int i = 0; i < 4; ++i)
        rig.received(i);

    EXPECT_EQ(rig.station->calibrateAll(), 4);
    // Every socket must have three samples, not just the quickest, so that close() meets four runs
    // in the middle of their work.
    ASSERT_TRUE(rig.waitUntil([&] {
        for (int i = 0; i < 4; ++i) {
            if (rig.socket(i).state().samples() < 3)
                return false;
        }
        return true;
    }));
    QElapsedTimer closing;
    closing.start();
    // The runs stop at their next safe step and not at once, so the states below mean something
    // only after this wait.
    await(rig.station->close());
    EXPECT_LT(closing.elapsed(), 2500) << "within the sessions' grace";
    EXPECT_TRUE(rig.allIn(State::Aborted));
    EXPECT_FALSE(rig.station->isCalibrating());
    EXPECT_EQ(rig.station->calibrateAll(), 0) << "a closed station starts nothing";

    // A command sent in spite of the close would reach the logs a little later; without this pause
    // the check below could miss it.
    QTest::qWait(300);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rig.socket(i).state().reason(), StationSocket::ClosedReason);
        const QStringList lines = rig.received(i);
        EXPECT_FALSE(lines.isEmpty());
        // The logs were emptied before the start, so the first line is the default factor, which
        // goes out before any sample. A run cut short may have sent that, but not the factor
        // worked out at the end.
        EXPECT_EQ(lines.value(0), QStringLiteral("Qwong#1910"));
        EXPECT_EQ(lines.filter(QStringLiteral("Piggy")).size(), 0) << "no factor went out: " << i;
    }

    const QList<ActionRecord> records = rig.keptCalibrations();
    ASSERT_EQ(records.size(), 4);
    for (const ActionRecord &record : records)
        EXPECT_EQ(record.outcome, ActionRecord::Outcome::Aborted);
}

TEST(StationOverPty, TheCompanionsCalibrationsCountOnTheStationWindow)
{
    StationRig rig;
    // The station learns of another process's records by counting again, so the interval is cut to
    // 200 ms to fit well within the 5 seconds allowed below.
    rig.station->setRecountInterval(std::chrono::milliseconds(200));
    // Started without a link, so the companion opens the terminal itself and its record must name
    // sim.device() as the port.
    SimProcess sim;
    ASSERT_FALSE(sim.device().isEmpty());
    // The companion on the same station and records, on a socket of its own.
    const QString config = rig.dir.filePath(QStringLiteral("config"));
    // QFile does not create missing folders, so opening the file would fail without this. The path
    // is the organisation's folder and the application's ini file, as QSettings looks for them
    // under XDG_CONFIG_HOME.
    QDir().mkpath(config + QStringLiteral("/Quarn Technology"));
    QFile ini(config + QStringLiteral("/Quarn Technology/VerroLink.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Records]\nStation=" + StationRig::StationName.toUtf8() + "\n");
    // Writes the buffered text to disk before the companion starts and reads it.
    ini.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the companion at the temporary folder, so the settings of whoever runs the test
    // neither affect the result nor get changed.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral(VERROLINK_SOURCE_DIR "/data/xdg"));
    // The same SQLite file that the rig's store has open; this is what makes the companion's run
    // visible to the station.
    env.insert(QStringLiteral("VERROLINK_RECORDS"), QStringLiteral("sqlite:") + rig.recordsPath());
    QProcess companion;
    companion.setProcessEnvironment(env);
    companion.start(SimProcess::binaryDir() + QStringLiteral("/src/cli/verrolink-cli"),
                    {QStringLiteral("--port"), sim.device(), QStringLiteral("calibrate"), QStringLiteral("--cal-factor"),
                     QStringLiteral("1")});
    // Waits with the event loop running, so the rig's station goes on working while the companion
    // calibrates.
    ASSERT_TRUE(QTest::qWaitFor([&] { return companion.state() == QProcess::NotRunning; }, 20000));
    ASSERT_EQ(companion.exitCode(), 0) << companion.readAllStandardError().toStdString();

    EXPECT_TRUE(rig.waitUntil([&] { return rig.station->counts() == DayCounts{1, 0}; }, 5000))
        << rig.station->counts().text().toStdString();
    const QList<ActionRecord> records = rig.keptCalibrations();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().station, StationRig::StationName);
    EXPECT_EQ(records.first().details.value(QStringLiteral("Port")), sim.device());
}

TEST(StationOverPty, ClosedBeforeItsFirstSampleTheCalibrationIsStillRecordedOnce)
{
    StationRig rig;
    ASSERT_TRUE(rig.addSockets({socketArguments(20)}));
    ASSERT_TRUE(rig.waitUntil([&] { return rig.allIn(State::Ready); }));
    rig.received(0);
    EXPECT_EQ(rig.station->calibrateAll(), 1);
    // Within the default factor's settling time.
    await(rig.station->close());
    // The run had started although it had no sample yet, so it ends as Aborted and does not fall
    // back to Ready.
    EXPECT_EQ(rig.state(0), State::Aborted);
    // Longer than the 100 ms settling time, so a run that had not been stopped would have gone on
    // by now.
    QTest::qWait(200);
    EXPECT_TRUE(rig.received(0).filter(QStringLiteral("Piggy")).isEmpty());

    const QList<ActionRecord> records = rig.keptCalibrations();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.first().outcome, ActionRecord::Outcome::Aborted);
    EXPECT_EQ(records.first().reason, StationSocket::ClosedReason);
    EXPECT_EQ(records.first().details.value(QLatin1String(StationSocket::PortKey)), rig.dir.filePath(QStringLiteral("socket1")));
}

TEST(StationOverPty, PortsChangedTwiceDuringTheCalibrationsOpenEachPortOnce)
{
    StationRig rig;
    ASSERT_TRUE(rig.addSockets({socketArguments(120), socketArguments(120)}));
    ASSERT_TRUE(rig.waitUntil([&] { return rig.allIn(State::Ready); }));
    // A copy taken before the changes, needed both to ask for the second port again and to compare
    // the outcome.
    const QList<StationPort> both = rig.station->ports();
    // Calibrating sockets close at their next safe step, not at once.
    ASSERT_EQ(rig.station->calibrateAll(), 2);
    ASSERT_TRUE(rig.waitUntil([&] { return rig.socket(0).state().samples() >= 1; }));

    // Return pressed twice in the ports' entry during the calibrations.
    rig.station->carry(rig.station->setPorts({both.at(0)}));
    // Comes while the first change may still be waiting for a safe step. The first leaves one port
    // and this one wants both again; the outcome must be two sockets, with neither port opened a
    // second time.
    rig.station->carry(rig.station->setPorts(both));
    // allIn() is also true for one ready socket or for none, so the number is asked for first.
    ASSERT_TRUE(rig.waitUntil([&] { return rig.station->sockets().size() == 2 && rig.allIn(State::Ready); }));
    // Gives a late second opening time to show before the ports are compared.
    QTest::qWait(300);
    EXPECT_EQ(rig.station->ports().size(), 2);
    EXPECT_EQ(StationPort::joinNames(rig.station->ports()), StationPort::joinNames(both));
    EXPECT_TRUE(rig.allIn(State::Ready));
    const QList<ActionRecord> records = rig.keptCalibrations();
    ASSERT_EQ(records.size(), 2) << "each calibration the change ended is recorded once";
    for (const ActionRecord &record : records)
        EXPECT_EQ(record.outcome, ActionRecord::Outcome::Aborted);
}

} // namespace
