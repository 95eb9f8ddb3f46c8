// SPDX-License-Identifier: GPL-3.0-or-later
// The ways into the station window: File, "Production &Station..." in the
// advanced mode, and the application's --station with its ports.
#include "SimProcess.h"
#include "StationOpener.h"
#include "TFrmStation.h"

#include <QAction>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks both ways into the station window. The menu action is triggered in this process, where
// StationOpener must reuse an open window and forget it once closed; the command line is tried on
// the built application, with two simulated sensors whose logs show whether each was asked to
// identify itself.
TEST(StationOpener, TheItemOpensOneStationWindowWhichGoesWhenClosed)
{
    QAction item(QStringLiteral("Production &Station..."));
    StationOpener opener(item);

    item.trigger();
    // QPointer turns null when the window is deleted, which lets the wait below see the deletion
    // without touching a dead object.
    QPointer<TFrmStation> window = opener.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("VerroLink Station")));
    EXPECT_TRUE(window->isVisible());
    item.trigger();
    EXPECT_EQ(opener.window(), window.data()) << "one station window at a time";

    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
    EXPECT_EQ(opener.window(), nullptr);
}

TEST(StationOpener, TheApplicationsStationIdentifiesTheSensorOnEachPortGiven)
{
    QTemporaryDir dir;
    SimProcess first({QStringLiteral("--log")});
    SimProcess second({QStringLiteral("--log")});
    ASSERT_FALSE(first.device().isEmpty());
    ASSERT_FALSE(second.device().isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A temporary configuration folder keeps the user's own settings out of the run.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral(VERROLINK_SOURCE_DIR "/data/xdg"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(SimProcess::binaryDir() + QStringLiteral("/src/app/verrolink"),
              {QStringLiteral("--station"), QStringLiteral("--port"), first.device(), QStringLiteral("--port"),
               second.device()});
    ASSERT_TRUE(app.waitForStarted(5000));
    // Makes a predicate for qWaitFor that holds sim by reference, so the simulator must outlive
    // the wait. Each poll looks only at the lines takeLogged hands over in that call.
    const auto asked = [](SimProcess &sim) {
        return [&sim] {
            for (const SimProcess::Logged &logged : sim.takeLogged()) {
                if (logged.line == QLatin1String("V"))
                    return true;
            }
            return false;
        };
    };
    EXPECT_TRUE(QTest::qWaitFor(asked(first), 10000));
    EXPECT_TRUE(QTest::qWaitFor(asked(second), 10000));
    EXPECT_EQ(app.state(), QProcess::Running);
    app.terminate();
    // terminate only asks the program to end; after three seconds it is killed.
    if (!app.waitForFinished(3000))
        app.kill();
}

} // namespace
