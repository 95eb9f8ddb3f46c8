// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's waits on the real serial stack, against verrolink-sim on a
// pseudo-terminal.
#include "TerminalFixture.h"

#include "PortMap.h"
#include "QtSerialPortBackend.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

QString binaryDir()
{
    const QString dir = qEnvironmentVariable("VERROLINK_BINARY_DIR");
    return dir.isEmpty() ? QStringLiteral(VERROLINK_BINARY_DIR) : dir;
}

class TerminalEndToEnd : public TerminalFixture
{
protected:
    void SetUp() override
    {
        TerminalFixture::SetUp();
        const QString program = binaryDir() + QStringLiteral("/src/sim/verrolink-sim");
        ASSERT_TRUE(QFileInfo(program).isExecutable()) << "build verrolink-sim first: " << qPrintable(program);
        m_sim.start(program, {QStringLiteral("--log")});
        ASSERT_TRUE(m_sim.waitForStarted(5000));
        while (!m_sim.canReadLine())
            ASSERT_TRUE(m_sim.waitForReadyRead(5000)) << "no device path from verrolink-sim";
        const QString device = QString::fromLocal8Bit(m_sim.readLine()).trimmed();
        ASSERT_TRUE(device.startsWith(QLatin1String("/dev/"))) << qPrintable(device);
        m_savedPorts = qgetenv(PortMap::EnvironmentVariable);
        qputenv(PortMap::EnvironmentVariable, QByteArray("1=") + device.toLocal8Bit());
    }

    void TearDown() override
    {
        TerminalFixture::TearDown();
        qputenv(PortMap::EnvironmentVariable, m_savedPorts);
        m_sim.kill();
        m_sim.waitForFinished(5000);
    }

    /// The command lines the simulator logged so far: "[   12.345 ms] V".
    QStringList simCommands()
    {
        static const QRegularExpression logLine(QStringLiteral("^\\[\\s*[0-9.]+ ms\\] ?(.*)$"));
        m_pending += m_sim.readAllStandardError();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const auto match = logLine.match(QString::fromLatin1(m_pending.left(end)));
            m_pending.remove(0, end + 1);
            if (match.hasMatch())
                m_commands << match.captured(1);
        }
        return m_commands;
    }

    QProcess m_sim;
    QByteArray m_savedPorts;
    QByteArray m_pending;
    QStringList m_commands;
};

} // namespace

TEST_F(TerminalEndToEnd, TypedCommandsAndACalibrationOverThePseudoTerminal)
{
    makeWindow("Comport=1\nPrivPword=" + Word.toLatin1() + "\nCsvCount=500\nConfigOffset=0\nConfigLen=54\nCalFac=1.0\n",
               Word);
    ASSERT_TRUE(window().FormCreate(std::make_unique<QtSerialPortBackend>()));
    window().show();
    startUp();
    ASSERT_FALSE(window().link().flags().CommsFailed);
    item("AllowChanges").trigger();
    showPage("TabSheet5");
    window().link().stopCheckTimer();

    type(QStringLiteral("V"));
    type(QStringLiteral("CalR0400"));
    ASSERT_EQ(history().size(), 4) << history().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(history().mid(0, 3), QStringList({"V", "2410,0204,02AAB,123456", "CalR0400"}));
    EXPECT_EQ(history().at(3).mid(10, 4), "0400") << "the configuration read again after the write";

    showPage("TabSheet9");
    production().BtnCalOffset()->click();
    EXPECT_EQ(calData().mid(11), QStringList({"Overall unsigned system error.", "5", "Cal factor (decimal).", "27",
                                              "Piggy#1B04", "Calibration sequence successful"}));
    EXPECT_TRUE(titledPrompts().isEmpty());

    showPage("TabSheet5");
    terminal().MMresponse()->clear();
    type(QStringLiteral("C"));
    ASSERT_EQ(history().size(), 2);
    EXPECT_TRUE(history().at(1).startsWith(QStringLiteral("1B04,"))) << history().at(1).toStdString();

    const QStringList commands = simCommands();
    const qsizetype qwong = commands.indexOf(QStringLiteral("Qwong#1910"));
    ASSERT_GE(qwong, 0) << commands.join(QLatin1Char('|')).toStdString();
    const QStringList calibration = QStringList{"Qwong#1910"} + QStringList(10, QString()) + QStringList{"Piggy#1B04"};
    EXPECT_EQ(commands.mid(qwong, 12), calibration);
}
