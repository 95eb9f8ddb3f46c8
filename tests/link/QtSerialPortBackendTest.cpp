// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkError.h"
#include "QtSerialPortBackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

/// The sensor's end of a pseudo-terminal; the backend opens the other end.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    }
    ~PseudoTerminal() { closeMaster(); }

    bool ok() const { return !m_slavePath.isEmpty(); }
    const QString &slavePath() const { return m_slavePath; }
    void write(const QByteArray &bytes) { ASSERT_EQ(::write(m_master, bytes.data(), bytes.size()), bytes.size()); }
    void closeMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

    /// Reads what the backend wrote, waiting up to a second for count bytes.
    QByteArray read(int count)
    {
        QByteArray got;
        while (got.size() < count) {
            pollfd pfd{m_master, POLLIN, 0};
            if (poll(&pfd, 1, 1000) <= 0)
                break;
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, n);
        }
        return got;
    }

private:
    int m_master = -1;
    QString m_slavePath;
};

class QtSerialPortBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_pty.ok())
            GTEST_SKIP() << "no pseudo-terminal available";
    }

    PseudoTerminal m_pty;
    QtSerialPortBackend m_port{[this](int n) { return n == 1 ? m_pty.slavePath() : QString(); }};
};

TEST_F(QtSerialPortBackendTest, SendsAndReceivesBytes)
{
    m_port.setPortNumber(1);
    m_port.open();
    ASSERT_TRUE(m_port.isOpen());
    EXPECT_EQ(m_port.outBuffFree(), SerialPort::BufferSize);

    QSignalSpy received(&m_port, &SerialPort::bytesReceived);
    m_pty.write("0020,2502\r");
    QByteArray got;
    while (got.size() < 10 && received.wait(1000)) {
        for (const QList<QVariant> &args : received)
            got += args.at(0).toByteArray();
        received.clear();
    }
    EXPECT_EQ(got, "0020,2502\r");

    m_port.putString("V");
    m_port.putChar('\r');
    QSignalSpy(&m_port, &SerialPort::bytesReceived).wait(100); // let the write go out
    EXPECT_EQ(m_pty.read(2), "V\r");
}

// A sensor, or a USB adapter, that hands the reply over a byte at a time
// costs one delivery for the whole reply, not one a byte.
TEST_F(QtSerialPortBackendTest, AReplyArrivingAByteAtATimeIsDeliveredOnceWhole)
{
    m_port.open();
    QSignalSpy received(&m_port, &SerialPort::bytesReceived);
    const QByteArray reply = "1B0F,0431,00E3,012C,01D8\r";
    qsizetype next = 0;
    QTimer pacer;
    QObject::connect(&pacer, &QTimer::timeout, &pacer, [&] {
        if (next < reply.size())
            m_pty.write(reply.mid(next++, 1));
    });
    pacer.start(2);
    ASSERT_TRUE(received.wait(3000));
    // Bytes after the return would be a second delivery; none come.
    EXPECT_FALSE(received.wait(50));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.first().first().toByteArray(), reply);
}

// The command and its return are put apart and leave together; bytes put
// without a return still leave once the event in hand is over, and count
// against the buffer until then.
TEST_F(QtSerialPortBackendTest, BytesWithoutAReturnLeaveAfterTheEventAndCountMeanwhile)
{
    m_port.open();
    m_port.putString("P");
    EXPECT_EQ(m_port.outBuffFree(), SerialPort::BufferSize - 1);
    QSignalSpy(&m_port, &SerialPort::bytesReceived).wait(50);
    EXPECT_EQ(m_port.outBuffFree(), SerialPort::BufferSize);
    EXPECT_EQ(m_pty.read(1), "P");
}

TEST_F(QtSerialPortBackendTest, FlushingTheOutputDiscardsBytesNotYetWritten)
{
    m_port.open();
    m_port.putString("X");
    m_port.flushOutBuffer();
    m_port.putString("V");
    m_port.putChar('\r');
    QSignalSpy(&m_port, &SerialPort::bytesReceived).wait(50);
    EXPECT_EQ(m_pty.read(3), "V\r");
}

TEST_F(QtSerialPortBackendTest, PutThatDoesNotFitThrows)
{
    m_port.open();
    EXPECT_THROW(m_port.putString(QByteArray(SerialPort::BufferSize + 1, 'x')), LinkError);
}

TEST_F(QtSerialPortBackendTest, ClosedPortRefusesPutsAndFlushes)
{
    EXPECT_THROW(m_port.putChar('\r'), LinkError);
    EXPECT_THROW(m_port.putString("C"), LinkError);
    EXPECT_THROW(m_port.flushInBuffer(), LinkError);
    EXPECT_THROW(m_port.flushOutBuffer(), LinkError);
}

TEST_F(QtSerialPortBackendTest, OpeningAnUnmappedPortThrows)
{
    m_port.setPortNumber(2);
    EXPECT_THROW(m_port.open(), LinkError);
    EXPECT_FALSE(m_port.isOpen());
}

TEST_F(QtSerialPortBackendTest, AvailabilityFollowsTheMapAndLeavesPortClosed)
{
    EXPECT_TRUE(m_port.isPortAvailable(1));
    EXPECT_FALSE(m_port.isPortAvailable(2));
    EXPECT_FALSE(m_port.isOpen());
    QtSerialPortBackend missing([](int) { return QStringLiteral("/dev/verrolink-no-such-device"); });
    EXPECT_FALSE(missing.isPortAvailable(1));
}

TEST_F(QtSerialPortBackendTest, TheAvailablePortsLookAtTheSystemOnce)
{
    int looks = 0;
    const QString device = m_pty.slavePath();
    const QtSerialPortBackend port(QtSerialPortBackend::Locator([&looks, device] {
        ++looks;
        return QtSerialPortBackend::Resolver([device](int n) { return n == 3 || n == 7 ? device : QString(); });
    }));
    EXPECT_EQ(port.availablePorts(1, 50), QList<int>({3, 7}));
    EXPECT_EQ(looks, 1);
}

TEST_F(QtSerialPortBackendTest, VanishedDeviceClosesAndReports)
{
    m_port.open();
    QSignalSpy failed(&m_port, &SerialPort::portFailed);
    m_pty.closeMaster();
    EXPECT_TRUE(failed.wait(2000));
    EXPECT_FALSE(m_port.isOpen());
    EXPECT_THROW(m_port.putChar('\r'), LinkError);
}

// The failure is told from the event loop. A port opened again before that
// (the sensor plugged back in at once) is not the one that failed.
TEST_F(QtSerialPortBackendTest, AFailureToldAfterTheNextOpeningIsNotBlamedOnIt)
{
    // Now and then the event loop tells the failure within the very pass
    // that closed the port, before the test can open it again; such a try
    // shows nothing and is made again on a fresh pair of terminals.
    for (int attempt = 0; attempt < 20; ++attempt) {
        PseudoTerminal unplugged;
        PseudoTerminal replugged;
        ASSERT_TRUE(unplugged.ok() && replugged.ok());
        QString device = unplugged.slavePath();
        QtSerialPortBackend port([&device](int) { return device; });
        port.open();
        QSignalSpy failed(&port, &SerialPort::portFailed);
        unplugged.closeMaster();
        // One pass of the event loop at a time, so the test opens the port
        // again before the failure's turn comes.
        QDeadlineTimer deadline(2000);
        while (port.isOpen() && !deadline.hasExpired())
            QCoreApplication::processEvents();
        ASSERT_FALSE(port.isOpen());
        if (failed.count() != 0)
            continue;
        device = replugged.slavePath();
        port.open();

        EXPECT_FALSE(failed.wait(200));
        EXPECT_TRUE(port.isOpen());
        QSignalSpy received(&port, &SerialPort::bytesReceived);
        replugged.write("2410\r");
        ASSERT_TRUE(received.wait(2000));
        EXPECT_EQ(received.first().first().toByteArray(), QByteArray("2410\r"));
        return;
    }
    FAIL() << "the failure was always told before the port could be opened again";
}

} // namespace
