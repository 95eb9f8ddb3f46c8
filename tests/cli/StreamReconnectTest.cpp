// SPDX-License-Identifier: GPL-3.0-or-later
// verrolink-cli stream --reconnect across an unplug of verrolink-sim's
// pseudo-terminal, reached through the simulator's stable link.
#include "PortMap.h"
#include "SimProcess.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

struct StreamAcrossUnplugCase {
    const char *name;
    /// The port given by path on the command line, or as port 1 of the port map.
    bool portByPath;
    bool live;
};

class StreamAcrossUnplug : public ::testing::TestWithParam<StreamAcrossUnplugCase>
{
protected:
    static constexpr int Rows = 30;
    static inline const QString LossSuffix = QStringLiteral(" went away; waiting for it to come back");

    void TearDown() override
    {
        if (m_stream.state() != QProcess::NotRunning) {
            m_stream.kill();
            m_stream.waitForFinished(3000);
        }
    }

    /// The simulator answering after a latency, so that rows come at a
    /// pace the test can follow.
    void startSimulator(const QStringList &more = {})
    {
        ASSERT_TRUE(m_dir.isValid());
        m_link = m_dir.filePath(QStringLiteral("sensor"));
        m_sim = std::make_unique<SimProcess>(QStringList{QStringLiteral("--latency"), QStringLiteral("40"),
                                                         QStringLiteral("--motion"), QStringLiteral("sweep"),
                                                         QStringLiteral("--link"), m_link}
                                             + more);
        ASSERT_FALSE(m_sim->device().isEmpty()) << "verrolink-sim did not start";
    }

    void startStream(const StreamAcrossUnplugCase &c)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral(VERROLINK_SOURCE_DIR "/data/xdg"));
        env.remove(QStringLiteral("VERROLINK_SIM_OPTIONS"));
        QStringList arguments;
        if (c.portByPath) {
            env.remove(QString::fromLatin1(PortMap::EnvironmentVariable));
            arguments << QStringLiteral("--port") << m_link;
        } else {
            env.insert(QString::fromLatin1(PortMap::EnvironmentVariable), QStringLiteral("1=") + m_link);
        }
        arguments << QStringLiteral("stream") << QStringLiteral("--reconnect") << QStringLiteral("--count")
                  << QString::number(Rows);
        if (c.live)
            arguments << QStringLiteral("--live");
        m_stream.setProcessEnvironment(env);
        m_stream.start(SimProcess::binaryDir() + QStringLiteral("/src/cli/verrolink-cli"), arguments);
        ASSERT_TRUE(m_stream.waitForStarted(5000));
    }

    /// The complete lines of standard output so far, header included.
    QStringList outLines()
    {
        m_out += m_stream.readAllStandardOutput();
        const qsizetype end = m_out.lastIndexOf('\n');
        return end < 0 ? QStringList() : QString::fromUtf8(m_out.left(end)).split(u'\n');
    }
    QStringList errLines()
    {
        m_err += m_stream.readAllStandardError();
        return QString::fromUtf8(m_err).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
    QString m_link;
    std::unique_ptr<SimProcess> m_sim;
    QProcess m_stream;
    QByteArray m_out;
    QByteArray m_err;
};

TEST_P(StreamAcrossUnplug, RowsGoOnAfterThePlugInWithOneLineAboutTheLoss)
{
    const StreamAcrossUnplugCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    ASSERT_NO_FATAL_FAILURE(startStream(c));
    ASSERT_TRUE(QTest::qWaitFor([this] { return outLines().size() >= 4; }, 10000))
        << "no rows: " << m_err.toStdString();

    m_sim->sendSignal(SIGUSR1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !errLines().isEmpty(); }, 10000)) << "the loss is not told";
    const qsizetype rowsBefore = outLines().size() - 1;
    ASSERT_LT(rowsBefore, Rows) << "the stream ended before the unplug";
    // Nothing to stream while the device is gone.
    QTest::qWait(700);
    EXPECT_EQ(outLines().size() - 1, rowsBefore);

    m_sim->sendSignal(SIGUSR2);
    ASSERT_TRUE(m_stream.waitForFinished(20000)) << "the stream did not go on to its end";
    EXPECT_EQ(m_stream.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_stream.exitCode(), 0) << m_err.toStdString();

    // Every row asked for, those the unplug held back streamed after the plug-in.
    const QStringList out = outLines();
    ASSERT_EQ(out.size(), Rows + 1) << QString::fromUtf8(m_out).toStdString();
    EXPECT_TRUE(out[0].startsWith(QStringLiteral("timestamp,")));
    EXPECT_TRUE(m_out.endsWith('\n')) << "the last row is complete";
    const QStringList err = errLines();
    ASSERT_EQ(err.size(), 1) << QString::fromUtf8(m_err).toStdString();
    EXPECT_TRUE(err[0].startsWith(QStringLiteral("verrolink-cli: the sensor on "))) << err[0].toStdString();
    EXPECT_TRUE(err[0].endsWith(LossSuffix)) << err[0].toStdString();
}

TEST_P(StreamAcrossUnplug, AnotherSensorPluggedInIsToldOnceAndTheStreamGoesOnWaiting)
{
    const StreamAcrossUnplugCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startSimulator({QStringLiteral("--replug-as"), QStringLiteral("AAE")}));
    ASSERT_NO_FATAL_FAILURE(startStream(c));
    ASSERT_TRUE(QTest::qWaitFor([this] { return outLines().size() >= 2; }, 10000))
        << "no rows: " << m_err.toStdString();
    m_sim->sendSignal(SIGUSR1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !errLines().isEmpty(); }, 10000)) << "the loss is not told";
    const qsizetype rows = outLines().size();
    m_sim->sendSignal(SIGUSR2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return errLines().size() >= 2; }, 10000)) << "the other sensor is not told";
    // Several watches later: still waiting, and told once.
    QTest::qWait(int(4 * 500));
    EXPECT_EQ(m_stream.state(), QProcess::Running);
    EXPECT_EQ(outLines().size(), rows) << "rows of another sensor";
    const QStringList err = errLines();
    ASSERT_EQ(err.size(), 2) << QString::fromUtf8(m_err).toStdString();
    EXPECT_TRUE(err[0].endsWith(LossSuffix)) << err[0].toStdString();
    static const QRegularExpression other(QStringLiteral("^verrolink-cli: another sensor \\(AAE \\d+\\) answers on "));
    EXPECT_TRUE(other.match(err[1]).hasMatch()) << err[1].toStdString();
    EXPECT_TRUE(err[1].endsWith(QStringLiteral("; waiting for AAB 123456"))) << err[1].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ports, StreamAcrossUnplug,
                         ::testing::Values(StreamAcrossUnplugCase{"DataByPath", true, false},
                                           StreamAcrossUnplugCase{"LiveByPortMap", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
