// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of record, written by the real activities of the main window on
// the in-process simulated sensor, and read back as a line's engineer reads
// them: with verrolink-cli records --json.
#include "ActionRecorder.h"
#include "AutoSetupPoller.h"
#include "ConfigurationFiles.h"
#include "HealthPoller.h"
#include "MainWindowFixture.h"
#include "AutoSetupLiveView.h"
#include "SensorSession.h"
#include "ProductionCalibration.h"
#include "RecordsStatus.h"
#include "RecordStore.h"
#include "SimProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

class RecordsWindow : public MainWindowFixture
{
protected:
    static inline const QString Word = QStringLiteral("line-word");

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_savedRecords = qgetenv("VERROLINK_RECORDS");
        m_url = "sqlite:" + m_dir.filePath(QStringLiteral("records.sqlite")).toLocal8Bit();
        qputenv("VERROLINK_RECORDS", m_url);
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        qputenv("VERROLINK_RECORDS", m_savedRecords);
    }

    /// The records as the console program lists them.
    QJsonArray recordsRead()
    {
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VERROLINK_RECORDS"), QString::fromLocal8Bit(m_url));
        cli.setProcessEnvironment(environment);
        cli.start(SimProcess::binaryDir() + QStringLiteral("/src/cli/verrolink-cli"),
                  {QStringLiteral("records"), QStringLiteral("--sensor"), QStringLiteral("123456"),
                   QStringLiteral("--json")});
        EXPECT_TRUE(cli.waitForFinished(30000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(cli.readAllStandardOutput()).array();
    }

    static QJsonObject firstOf(const QJsonArray &records, const QString &kind)
    {
        for (const QJsonValue &value : records) {
            if (value.toObject().value(QStringLiteral("kind")).toString() == kind)
                return value.toObject();
        }
        return {};
    }

    QTemporaryDir m_dir;
    QByteArray m_url;
    QByteArray m_savedRecords;
};

TEST_F(RecordsWindow, EveryActionOnTheSensorLeavesItsRecord)
{
    makeWindow("Comport=1\nPrivPword=" + Word.toLatin1() + "\nCsvCount=500\nConfigOffset=0\nConfigLen=54\nCalFac=1.0\n",
               Word);
    createSimulated("AAB");
    port().sensor().setCalibrationError(5);
    window().show();
    startUp();
    choose("AllowChanges");

    // A configuration write from the Manual Setup page.
    clickTab("TabSheet4");
    entry("EdRange")->setText(QStringLiteral("1200"));
    control<QPushButton>("BtnSetRange")->click();
    settle();
    // Restore puts back what the first detection read.
    choose("RestoreSettings");
    // The configuration kept in a file, and loaded back after a change.
    const QString file = m_dir.filePath(QStringLiteral("kept.vlcfg"));
    window().configurationFiles().setFileChooser([file](ConfigurationFiles::FileDialog, const QString &) { return file; });
    choose("SaveConfiguration1");
    simConfig().setParam(SimConfig::Range, 900);
    choose("LoadConfiguration1");
    // Program Sensor from two captured switching points.
    clickTab("TabAutoSet");
    const AutoSetupLiveView &poller = window().autoSetupView();
    const auto captureAt = [&](int position, const char *button) {
        sensor().activator().setPosition(position);
        // A two-coil sensor works its position out of the coils: near enough.
        ASSERT_TRUE(QTest::qWaitFor([&] { return qAbs(poller.LastPosition() - position) < 100; }, 5000));
        control<QPushButton>(button)->click();
        settle();
    };
    captureAt(-1000, "BtnOpenSwitchPoint");
    captureAt(1000, "BtnClosedSwitchPoint");
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QPushButton>("BtnProgram")->isEnabled(); }, 5000));
    control<QPushButton>("BtnProgram")->click();
    settle();
    // The environmental test on the Health Check page.
    clickTab("TabHealth");
    HealthPoller &health = window().session().healthPoll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return health.isRunning(); }, 5000));
    health.BtnEnviroClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QPushButton>("BtnEnviro")->isEnabled() && !health.enviroRequested()
                                             && !control<QWidget>("ReEnviro")->property("plainText").toString().isEmpty(); },
                                60000));
    // A production calibration.
    clickTab("TabSheet9");
    control<QPushButton>("BtnCalOffset")->click();
    settle();
    clickTab("TabSheet6");
    // The window goes, and with it the records still on their way to the disk.
    window().close();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().isClosed(); }, 5000));
    resetWindow();

    const QJsonArray records = recordsRead();
    for (const char *kind : {"identification", "configuration-write", "restore", "configuration-saved",
                             "load-configuration", "auto-setup", "environmental-test", "calibration"}) {
        const QJsonObject record = firstOf(records, QString::fromLatin1(kind));
        ASSERT_FALSE(record.isEmpty()) << "no record of kind " << kind;
        EXPECT_EQ(record.value(QStringLiteral("sensor")).toObject().value(QStringLiteral("SensorId")).toString(),
                  QStringLiteral("123456"))
            << kind;
        EXPECT_FALSE(record.value(QStringLiteral("id")).toString().isEmpty()) << kind;
        EXPECT_FALSE(record.value(QStringLiteral("station")).toString().isEmpty()) << kind;
    }
    const QJsonObject write = firstOf(records, QStringLiteral("configuration-write"));
    // The range is written without a re-read to judge it by.
    EXPECT_EQ(write.value(QStringLiteral("outcome")).toString(), QStringLiteral("done"));
    EXPECT_EQ(firstOf(records, QStringLiteral("identification")).value(QStringLiteral("outcome")).toString(),
              QStringLiteral("done"));
    EXPECT_EQ(write.value(QStringLiteral("details")).toObject().value(QStringLiteral("Parameter")).toString(),
              QStringLiteral("Range"));
    const QJsonObject calibration = firstOf(records, QStringLiteral("calibration"));
    EXPECT_EQ(calibration.value(QStringLiteral("outcome")).toString(), QStringLiteral("pass"));
    EXPECT_GE(calibration.value(QStringLiteral("measurements")).toArray().size(), 12)
        << "ten samples, the average error and the factor";
}

/// Counts the times a widget is shown.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QWidget *watched) { watched->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        shown += event->type() == QEvent::Show;
        return false;
    }
};

TEST_F(RecordsWindow, TheStatusBarShowsOnlyRecordsThatKeepWaiting)
{
    start("AAB");
    auto *label = control<QLabel>("RecordsWaiting");
    ASSERT_NE(label, nullptr);
    ShowCounter counter(label);

    // Kept on the disk within moments: nothing to show.
    choose("DetectSensor1");
    ASSERT_TRUE(QTest::qWaitFor([this] { return window().recorder().store().pending() == 0; }, 10000));
    QTest::qWait(int(RecordsStatus::RecordsWaitingDelay.count()) + 200);
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(counter.shown, 0);
}

TEST_F(RecordsWindow, RecordsWaitingForAServerThatDoesNotAnswerAreShown)
{
    // A loopback port nobody listens on; the records wait in a local copy
    // in the test's own folder.
    qputenv("VERROLINK_RECORDS", "postgresql://verrolink@127.0.0.1:9/none");
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit());
    const auto restore = qScopeGuard([&savedDataHome] {
        if (savedDataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedDataHome);
    });
    start("AAB");
    auto *label = control<QLabel>("RecordsWaiting");
    ASSERT_NE(label, nullptr);
    choose("DetectSensor1");
    ASSERT_TRUE(QTest::qWaitFor([label] { return label->isVisible(); }, 15000));
    EXPECT_EQ(label->text(), QStringLiteral("%1 record%2 waiting")
                                 .arg(window().recorder().pending())
                                 .arg(window().recorder().pending() == 1 ? "" : "s"));
}

} // namespace
