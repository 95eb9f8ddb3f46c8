// SPDX-License-Identifier: GPL-3.0-or-later
// The setup dialog's network port entry, on the real port stack: a sensor
// on a pseudo-terminal first, then one served by verrolink-sim over RFC 2217.
#include "MainWindowFixture.h"
#include "PortFactory.h"
#include "PortMap.h"
#include "Reconnector.h"
#include "SimProcess.h"
#include "TFrmComms.h"

#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace {

class NetworkPortEntry : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The port map's settings are the program's own: kept out of the
        // user's for the test program's whole run.
        static QTemporaryDir settingsHome;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
        QSettings().remove(QStringLiteral("Ports"));

        m_local = std::make_unique<SimProcess>(QStringList{QStringLiteral("--instant")});
        ASSERT_FALSE(m_local->device().isEmpty()) << "verrolink-sim gave no device";
        m_remote.start(SimProcess::binaryDir() + QStringLiteral("/src/sim/verrolink-sim"),
                       {QStringLiteral("--log"), QStringLiteral("--type"), QStringLiteral("AAI"),
                        QStringLiteral("--listen"), QStringLiteral("rfc2217://127.0.0.1:0")});
        ASSERT_TRUE(m_remote.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_remote.canReadLine(); }, 5000));
        m_server = QString::fromLocal8Bit(m_remote.readLine()).trimmed();
        ASSERT_TRUE(m_server.startsWith(QStringLiteral("rfc2217://"))) << m_server.toStdString();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QSettings().remove(QStringLiteral("Ports"));
        m_remote.kill();
        m_remote.waitForFinished(3000);
        m_local.reset();
    }

    TFrmComms &dialog() { return *window().comms(); }
    QLineEdit *entry() { return dialog().findChild<QLineEdit *>(QStringLiteral("EdNetworkPort")); }
    /// Types text into the entry and presses Set; true when the dialog stayed open.
    bool setTyped(const QString &text)
    {
        entry()->setText(text);
        QTest::mouseClick(dialog().SetComms(), Qt::LeftButton);
        settle();
        return dialog().isVisible();
    }

    std::unique_ptr<SimProcess> m_local;
    QProcess m_remote;
    QString m_server;
};

TEST_F(NetworkPortEntry, ANetworkPortTakesAPortNumberAndTheSensorBehindItIsDetected)
{
    makeWindow("Comport=1\n" + Defaults);
    createOn(PortFactory::createMapped());
    window().show();
    startUp();
    ASSERT_FALSE(window().link().flags().CommsFailed);
    window().prompts().clearHistory();

    choose("Setup1");
    ASSERT_TRUE(dialog().isVisible());
    ASSERT_NE(entry(), nullptr);
    // A name that is not a network port is refused before anything is closed.
    EXPECT_TRUE(setTyped(QStringLiteral("rfc2217://127.0.0.1")));
    EXPECT_TRUE(setTyped(QStringLiteral("/dev/ttyS0")));
    ASSERT_EQ(promptTexts().size(), 2);
    EXPECT_EQ(promptTexts()[1].toStdString(),
              "'/dev/ttyS0' is not a network port: enter rfc2217://HOST:PORT or socket://HOST:PORT");
    EXPECT_EQ(window().link().port().portNumber(), 1);
    window().prompts().clearHistory();

    EXPECT_FALSE(setTyped(m_server));
    const int n = window().link().port().portNumber();
    EXPECT_GE(n, 2);
    EXPECT_EQ(QSettings().value(PortMap::settingsKey(n)).toString(), m_server);
    EXPECT_FALSE(window().link().flags().CommsFailed);
    const QByteArray log = m_remote.readAllStandardError();
    EXPECT_TRUE(log.contains("] V\n")) << log.toStdString();
    EXPECT_TRUE(promptTexts().filter(QStringLiteral("rror")).isEmpty()) << promptTexts().join(u'|').toStdString();

    // Next time the dialog lists the port by its number.
    choose("Setup1");
    const QList<QListWidgetItem *> selected = dialog().Comport()->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first()->text(), SerialPort::portName(n));
    dialog().reject();
}

TEST_F(NetworkPortEntry, AServerThatRefusesIsToldOnceAndAnotherPortCanBeSetAfterIt)
{
    makeWindow("Comport=1\n" + Defaults);
    createOn(PortFactory::createMapped());
    window().show();
    startUp();
    ASSERT_FALSE(window().link().flags().CommsFailed);
    window().prompts().clearHistory();

    // A TCP port that nothing listens on any more.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("rfc2217://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();

    choose("Setup1");
    EXPECT_TRUE(setTyped(refused));
    ASSERT_EQ(promptTexts().size(), 1) << promptTexts().join(u'|').toStdString();
    EXPECT_EQ(promptTexts()[0], refused + QStringLiteral(": cannot connect: Connection refused"));
    // Then the server is waited for as a sensor that went away, and the
    // tries meanwhile tell nothing more.
    EXPECT_EQ(window().model().statusMessage(), Reconnector::WaitingText);
    QTest::qWait(1200);
    EXPECT_EQ(promptTexts().size(), 1) << promptTexts().join(u'|').toStdString();

    // A server that answers, chosen next, ends the wait.
    EXPECT_FALSE(setTyped(m_server));
    EXPECT_FALSE(window().link().flags().CommsFailed);
    EXPECT_FALSE(window().link().isLost());
    EXPECT_EQ(promptTexts().size(), 1) << promptTexts().join(u'|').toStdString();
    EXPECT_NE(window().model().statusMessage(), Reconnector::WaitingText);
    EXPECT_NE(window().model().caption(), Reconnector::DisconnectedCaption);
}

} // namespace
