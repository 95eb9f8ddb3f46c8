// SPDX-License-Identifier: GPL-3.0-or-later
// verrolink-cli through ser2net on loopback, in front of verrolink-sim's
// pseudo-terminal: a sensor behind a real serial device server.
#include "DelayRelay.h"
#include "CompanionProcess.h"
#include "Ser2net.h"
#include "SimProcess.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class Ser2netEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Ser2net::program().isEmpty()) << "ser2net is not installed (scripts/setup-deps.sh installs it)";
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        if (m_stream.state() != QProcess::NotRunning) {
            m_stream.kill();
            m_stream.waitForFinished(3000);
        }
    }

    void startSimulator(QStringList arguments = {})
    {
        m_sim = std::make_unique<SimProcess>(arguments);
        ASSERT_FALSE(m_sim->device().isEmpty()) << "verrolink-sim did not start";
    }
    void startServer(const char *scheme, const char *line)
    {
        m_server = std::make_unique<Ser2net>(scheme, m_sim->device(), QLatin1String(line));
        ASSERT_TRUE(m_server->start()) << m_server->output().toStdString();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("VERROLINK_PORTS"));
        env.remove(QStringLiteral("VERROLINK_SIM_OPTIONS"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral(VERROLINK_SOURCE_DIR "/data/xdg"));
        return env;
    }
    static QString cliProgram() { return CompanionRun::program(); }

    /// Runs the companion with the event loop turning, so that a relay in
    /// this process keeps passing bytes.
    CompanionRun cli(const QStringList &arguments)
    {
        return CompanionRun::of(environment(), arguments, {}, true);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<Ser2net> m_server;
    QProcess m_stream;
};

struct Ser2netCase {
    const char *name;
    const char *scheme;
    /// The line settings ser2net opens the device with.
    const char *line;
    /// The speeds the line goes through, from before the companion connects
    /// to after it has gone.
    QList<speed_t> speeds;
};

std::ostream &operator<<(std::ostream &os, const Ser2netCase &c)
{
    return os << c.name;
}

class IdentifyAndRead : public Ser2netEndToEnd, public ::testing::WithParamInterface<Ser2netCase> {};

// Over a network 50 ms slow each way, so that the line is seen at the
// server's own speed before the companion's settings reach it.
TEST_P(IdentifyAndRead, OverASlowNetworkTheSensorAnswersAtItsOwnSpeed)
{
    const Ser2netCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startSimulator({QStringLiteral("--log")}));
    ASSERT_NO_FATAL_FAILURE(startServer(c.scheme, c.line));
    DelayRelay slow(m_server->port(), 50);
    const QString port = QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(c.scheme)).arg(slow.port());

    LineSpeedWatch watch(m_sim->device());
    ASSERT_TRUE(watch.isValid());
    // The line's speed as the sensor's first command is seen: the
    // connection lasts at least a round trip longer, so this is still the
    // session's speed and not what ser2net puts back after it.
    speed_t atFirstCommand = B0;
    QTimer looking;
    QObject::connect(&looking, &QTimer::timeout, [&] {
        if (atFirstCommand == B0 && !m_sim->takeLogged().isEmpty())
            atFirstCommand = watch.now();
    });
    looking.start(2);
    const CompanionRun identify = cli({QStringLiteral("--port"), port, QStringLiteral("identify")});
    looking.stop();
    EXPECT_EQ(identify.status, 0) << identify.err.toStdString();
    EXPECT_TRUE(identify.out.contains(QRegularExpression(QStringLiteral("TypeName +25mm Verro sensor\n"))))
        << identify.out.toStdString();
    EXPECT_EQ(atFirstCommand, speed_t(B19200));
    // verrolink-sim leaves its line at 19200; ser2net opens it at its own
    // settings and puts it back when the client has gone.
    EXPECT_EQ(watch.seen(), c.speeds) << m_server->output().toStdString();

    const CompanionRun read = cli({QStringLiteral("--port"), port, QStringLiteral("read"), QStringLiteral("--json")});
    EXPECT_EQ(read.status, 0) << read.err.toStdString();
    const QJsonObject reading = QJsonDocument::fromJson(read.out.toUtf8()).object();
    EXPECT_FALSE(reading.isEmpty()) << read.out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Servers, IdentifyAndRead,
                         ::testing::Values(
                             // The companion sets 19200 8N1 itself before its first command.
                             Ser2netCase{"Rfc2217", "rfc2217", "9600n81", {B19200, B9600, B19200}},
                             // A raw port cannot set the line: the server is set up for the sensor.
                             Ser2netCase{"RawTcp", "socket", "19200n81", {B19200}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Ser2netEndToEnd, AStreamWithReconnectGoesOnAfterTheServerRestarts)
{
    constexpr int Rows = 30;
    ASSERT_NO_FATAL_FAILURE(startSimulator({QStringLiteral("--latency"), QStringLiteral("40"),
                                            QStringLiteral("--motion"), QStringLiteral("sweep")}));
    ASSERT_NO_FATAL_FAILURE(startServer("rfc2217", "9600n81"));
    m_stream.setProcessEnvironment(environment());
    m_stream.start(cliProgram(), {QStringLiteral("--port"), m_server->name(), QStringLiteral("stream"),
                                  QStringLiteral("--reconnect"), QStringLiteral("--count"), QString::number(Rows)});
    ASSERT_TRUE(m_stream.waitForStarted(5000));
    QByteArray out;
    QByteArray err;
    auto rows = [&] {
        out += m_stream.readAllStandardOutput();
        err += m_stream.readAllStandardError();
        return out.count('\n') - 1;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows() >= 3; }, 10000)) << err.toStdString();

    m_server->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return (rows(), !err.isEmpty()); }, 10000)) << "the loss is not told";
    const qsizetype before = rows();
    ASSERT_LT(before, Rows) << "the stream ended before the restart";
    QTest::qWait(500);
    EXPECT_EQ(rows(), before) << "rows while the server was down";

    ASSERT_TRUE(m_server->start()) << m_server->output().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_stream.state() == QProcess::NotRunning; }, 20000))
        << "the stream did not go on to its end: " << err.toStdString();
    rows();
    EXPECT_EQ(m_stream.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(out.count('\n'), Rows + 1) << out.toStdString();
    const QStringList told = QString::fromUtf8(err).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(told.size(), 1) << err.toStdString();
    EXPECT_EQ(told[0], QStringLiteral("verrolink-cli: the sensor on %1 went away; waiting for it to come back")
                           .arg(m_server->name()));
}

TEST_F(Ser2netEndToEnd, AServerThatIsNotThereIsAClearErrorWithinSeconds)
{
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    // ser2net's port while it does not run: the host refuses.
    Ser2net stopped("rfc2217", m_sim->device(), QStringLiteral("9600n81"));
    // An address of the documentation's network, which nobody answers.
    const QString unreachable = QStringLiteral("socket://192.0.2.1:2217");
    for (const QString &port : {stopped.name(), unreachable}) {
        const CompanionRun run = cli({QStringLiteral("--port"), port, QStringLiteral("identify")});
        EXPECT_NE(run.status, 0) << port.toStdString();
        EXPECT_LT(run.elapsedMs, 6000) << port.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(port + QStringLiteral(": cannot connect: "))) << run.err.toStdString();
    }
}

} // namespace
