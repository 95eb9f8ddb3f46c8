// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComPortControl.h"
#include "LinkError.h"
#include "NetworkSerialPort.h"
#include "QtPrinters.h"
#include "TcpPeer.h"
#include "Telnet.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Connects a NetworkSerialPort to a peer on the loopback interface that plays the server, byte by
// byte. A raw port passes bytes through unchanged. An RFC 2217 port first negotiates Telnet
// options, then sends the line settings, and only after their confirmation reports the line ready
// and lets queued commands go. The tests walk that path, break it at different points and check
// that a failure is told once by signal, with the port's name and reason, and leaves the port
// closed. Port and peer share one thread, so waits have to run the event loop.
QByteArray networkBytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out += char(v);
    return out;
}

QByteArray comPort(std::initializer_list<int> payload)
{
    return Telnet::subnegotiation(Telnet::ComPort, networkBytes(payload));
}

/// A server's agreement to everything the client asks, and its
/// confirmation of the sensor's line settings.
const QByteArray Agreement = Telnet::command(Telnet::DO, Telnet::Binary) + Telnet::command(Telnet::WILL, Telnet::Binary)
    + Telnet::command(Telnet::DO, Telnet::SuppressGoAhead) + Telnet::command(Telnet::WILL, Telnet::SuppressGoAhead)
    + Telnet::command(Telnet::DO, Telnet::ComPort);
// The speed 0x4B00 is 19200; the values repeat what the client asked for, as any other value is a
// refusal.
const QByteArray Confirmation = comPort({101, 0, 0, 0x4B, 0}) + comPort({102, 8}) + comPort({103, 1})
    + comPort({104, 1}) + comPort({105, 1});

class NetworkPortTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(m_peer.port(), 0) << "no loopback port to listen on"; }

    std::unique_ptr<NetworkSerialPort> portFor(const char *scheme)
    {
        auto port = std::make_unique<NetworkSerialPort>(PortName::parse(m_peer.name(scheme)));
        // Both spies are attached before the caller opens the port, so no signal is missed. A
        // second call replaces them, which leaves only the latest port watched.
        m_failed = std::make_unique<QSignalSpy>(port.get(), &SerialPort::portFailed);
        m_ready = std::make_unique<QSignalSpy>(port.get(), &SerialPort::lineReady);
        return port;
    }
    /// Opens an RFC 2217 port and plays the server up to the line set.
    void setUpLine(NetworkSerialPort &port)
    {
        port.open();
        ASSERT_TRUE(m_peer.accept());
        m_peer.write(Agreement);
        // {11, 0} is the last of the setting commands, so reading up to it collects them all. The
        // negotiation bytes come first in the same stream, hence contains() and not an equality.
        ASSERT_TRUE(m_peer.readUntil(comPort({11, 0})).contains(ComPortControl::settingCommands()));
        m_peer.write(Confirmation);
        ASSERT_TRUE(m_ready->wait(3000));
    }
    QString failure() const { return m_failed->isEmpty() ? QString() : m_failed->first().first().toString(); }

    TcpPeer m_peer;
    std::unique_ptr<QSignalSpy> m_failed;
    std::unique_ptr<QSignalSpy> m_ready;
};

TEST_F(NetworkPortTest, RawTcpCarriesTheBytesAsTheyAre)
{
    auto port = portFor("socket");
    port->open();
    EXPECT_TRUE(port->isOpen());
    ASSERT_TRUE(m_peer.accept());
    // A raw port is ready once connected, which may be told before the accept.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_ready->isEmpty(); }, 3000));
    QSignalSpy received(port.get(), &SerialPort::bytesReceived);
    // 0xFF is the byte Telnet would double; a raw port must leave it single in both directions.
    port->putString(networkBytes({'V', 0xFF, '\r'}));
    EXPECT_EQ(m_peer.read(3), networkBytes({'V', 0xFF, '\r'}));
    m_peer.write(networkBytes({'2', 0xFF, '\r'}));
    ASSERT_TRUE(received.wait(3000));
    EXPECT_EQ(received.first().first().toByteArray(), networkBytes({'2', 0xFF, '\r'}));
}

TEST_F(NetworkPortTest, Rfc2217HoldsTheCommandsUntilTheServerHasSetTheLine)
{
    auto port = portFor("rfc2217");
    port->open();
    port->putString(networkBytes({'V', 0xFF, '\r'}));
    EXPECT_FALSE(port->isLineReady());
    // The queue counts the three bytes as they were put, before the 0xFF is doubled for the wire.
    EXPECT_EQ(port->outBuffFree(), SerialPort::BufferSize - 3);
    ASSERT_TRUE(m_peer.accept());
    // First the client's offers and requests, nothing of the command.
    EXPECT_EQ(m_peer.read(15), TelnetNegotiation({Telnet::Binary, Telnet::SuppressGoAhead, Telnet::ComPort},
                                                 {Telnet::Binary, Telnet::SuppressGoAhead})
                                   .start());
    m_peer.write(Agreement);
    // Then the line settings, still nothing of the command.
    EXPECT_EQ(m_peer.read(ComPortControl::settingCommands().size()), ComPortControl::settingCommands());
    EXPECT_FALSE(port->isLineReady());
    m_peer.write(Confirmation);
    ASSERT_TRUE(m_ready->wait(3000));
    // Now the command, with its 0xFF doubled.
    EXPECT_EQ(m_peer.read(4), networkBytes({'V', 0xFF, 0xFF, '\r'}));

    QSignalSpy received(port.get(), &SerialPort::bytesReceived);
    // The doubled 0xFF is one data byte, 255 241 is a Telnet command that does nothing, and the
    // notification is no data. Four bytes remain for the receiver.
    m_peer.write(networkBytes({'a', 0xFF, 0xFF, 255, 241, 'b', '\r'}) + comPort({107, 0x30}));
    ASSERT_TRUE(received.wait(3000));
    EXPECT_EQ(received.first().first().toByteArray(), networkBytes({'a', 0xFF, 'b', '\r'}));
    EXPECT_TRUE(m_failed->isEmpty());
}

TEST_F(NetworkPortTest, FlushingPurgesTheServersBuffersToo)
{
    auto port = portFor("rfc2217");
    // An ASSERT inside a helper only ends the helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(setUpLine(*port));
    port->flushInBuffer();
    port->flushOutBuffer();
    // The purges arrive in the order of the flushes: received bytes first, then those to be sent.
    EXPECT_EQ(m_peer.read(12), comPort({12, 1}) + comPort({12, 2}));
}

TEST_F(NetworkPortTest, TheServerCanHoldTheFlowBack)
{
    auto port = portFor("rfc2217");
    ASSERT_NO_FATAL_FAILURE(setUpLine(*port));
    m_peer.write(comPort({108}));
    // Lets the port read the suspension first. Otherwise the command could leave before the port
    // knows it has to wait.
    QTest::qWait(100);
    port->putString("C\r");
    // Silence for 300 ms shows that the command is held; after the resume the same bytes arrive,
    // so they were queued and not dropped.
    EXPECT_TRUE(m_peer.read(2, 300).isEmpty());
    m_peer.write(comPort({109}));
    EXPECT_EQ(m_peer.read(2), "C\r");
}

TEST_F(NetworkPortTest, AFlushThatReadsTheServersRefusalLeavesThePortClosed)
{
    auto port = portFor("rfc2217");
    port->open();
    ASSERT_TRUE(m_peer.accept());
    // More than one read's worth first: the refusal behind it is still in
    // the socket when the first bytes are handed on, and the receiver
    // flushes then.
    m_peer.write(QByteArray(NetworkSerialPort::ReadChunk, 'x') + Agreement + comPort({101, 0, 0, 0x25, 0x80}));
    bool flushed = false;
    QObject::connect(port.get(), &SerialPort::bytesReceived, port.get(), [&port, &flushed] {
        // The flush may hand on bytes itself and so call this receiver again; the flag keeps it to
        // a single flush.
        if (std::exchange(flushed, true))
            return;
        // The port fails and closes in the middle of this call. That has to be told by the signal,
        // not by an exception thrown into the receiver.
        EXPECT_NO_THROW(port->flushInBuffer());
    });
    ASSERT_TRUE(m_failed->wait(3000));
    EXPECT_TRUE(flushed);
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(failure(), m_peer.name("rfc2217") + QStringLiteral(": the server keeps the line at 9600 baud, not 19200"));
}

struct ServerRefusalCase {
    const char *label;
    QByteArray answer;
    const char *reason;
};

std::ostream &operator<<(std::ostream &os, const ServerRefusalCase &c)
{
    return os << c.label;
}

// Each answer stops the setup at another stage: at an option, at a setting after full agreement,
// or by saying nothing until the port's own limit of 3 s runs out.
const ServerRefusalCase ServerRefusalCases[] = {
    {"NoComPortControl", Telnet::command(Telnet::DONT, Telnet::ComPort),
     "the server does not offer COM port control (RFC 2217)"},
    {"NoBinary", Telnet::command(Telnet::WONT, Telnet::Binary), "the server refused binary transmission"},
    {"OtherSpeed", Agreement + comPort({101, 0, 0, 0x25, 0x80}), "the server keeps the line at 9600 baud, not 19200"},
    {"Silent", QByteArray(), "the server did not set up the line within 3 s"},
};

// The fixture already is a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class NetworkPortRefusal : public NetworkPortTest, public ::testing::WithParamInterface<ServerRefusalCase> {};

TEST_P(NetworkPortRefusal, AServerThatWillNotSetTheLineFailsThePort)
{
    const ServerRefusalCase &c = GetParam();
    auto port = portFor("rfc2217");
    port->open();
    ASSERT_TRUE(m_peer.accept());
    m_peer.write(c.answer);
    // Longer than the port's 3 s limit, so that the silent server is covered too.
    ASSERT_TRUE(m_failed->wait(5000));
    EXPECT_EQ(failure(), m_peer.name("rfc2217") + QStringLiteral(": ") + QLatin1String(c.reason));
    EXPECT_FALSE(port->isOpen());
    EXPECT_TRUE(m_ready->isEmpty());
    // The connection itself must go as well, so that the server does not keep a client that has
    // given up.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_peer.clientGone(); }, 3000));
}

INSTANTIATE_TEST_SUITE_P(Network, NetworkPortRefusal, ::testing::ValuesIn(ServerRefusalCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(NetworkPortConnect, ARefusedHostIsToldAtOnce)
{
    // A port that was listened on a moment ago and is no more.
    quint16 closed = 0;
    {
        TcpPeer gone;
        closed = gone.port();
    }
    NetworkSerialPort port(PortName::parse(QStringLiteral("rfc2217://127.0.0.1:%1").arg(closed)));
    QSignalSpy failed(&port, &SerialPort::portFailed);
    QElapsedTimer clock;
    clock.start();
    port.open();
    ASSERT_TRUE(failed.wait(3000));
    // Well below the 3 s connect timeout: the refusal itself is reported, not the timeout.
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(failed.first().first().toString(),
              QStringLiteral("rfc2217://127.0.0.1:%1: cannot connect: Connection refused").arg(closed));
    // Once the port has failed, a put throws instead of queueing bytes that would never leave.
    EXPECT_THROW(port.putChar('\r'), LinkError);
}

TEST(NetworkPortConnect, AHostThatDoesNotAnswerIsGivenUpWithinTheConnectTimeout)
{
    // A listening socket whose queue is full: the system drops further
    // connection requests, as an unreachable host's network does.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port number is still zero here, so the system picks a free one, which getsockname() then
    // reads back.
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const quint16 tcpPort = ntohs(address.sin_port);
    // These sockets must live until the end of the test, since they are what fills the queue.
    std::vector<std::unique_ptr<QTcpSocket>> fillers;
    for (int i = 0; i < 3; ++i) {
        fillers.push_back(std::make_unique<QTcpSocket>());
        fillers.back()->connectToHost(QHostAddress::LocalHost, tcpPort);
    }
    QTest::qWait(200);

    NetworkSerialPort port(PortName::parse(QStringLiteral("socket://127.0.0.1:%1").arg(tcpPort)));
    QSignalSpy failed(&port, &SerialPort::portFailed);
    QElapsedTimer clock;
    clock.start();
    port.open();
    ASSERT_TRUE(failed.wait(6000));
    // The 3 s limit with some slack for a busy machine.
    EXPECT_LT(clock.elapsed(), 4500);
    EXPECT_EQ(failed.first().first().toString(),
              QStringLiteral("socket://127.0.0.1:%1: cannot connect: no answer within 3 s").arg(tcpPort));
    ::close(listener);
}

TEST_F(NetworkPortTest, AConnectionThatDropsIsALostPort)
{
    auto port = portFor("rfc2217");
    ASSERT_NO_FATAL_FAILURE(setUpLine(*port));
    m_peer.closeClient();
    ASSERT_TRUE(m_failed->wait(3000));
    // Only the prefix is compared; the reason behind it is left open.
    EXPECT_TRUE(failure().startsWith(m_peer.name("rfc2217") + QStringLiteral(": "))) << failure().toStdString();
    EXPECT_FALSE(port->isOpen());
}

TEST_F(NetworkPortTest, AFloodOfOptionsNeitherStarvesTheLoopNorDrownsTheData)
{
    auto port = portFor("rfc2217");
    ASSERT_NO_FATAL_FAILURE(setUpLine(*port));
    QByteArray flood;
    for (int i = 0; i < 20'000; ++i) {
        flood += Telnet::command(Telnet::DO, uchar(100 + i % 100));
        // Switches the option on and off in turn, so each command is a change that calls for an
        // answer, not a repetition.
        flood += Telnet::command(i % 2 ? Telnet::DO : Telnet::DONT, Telnet::SuppressGoAhead);
        // Each round adds 3 + 3 + 206 bytes, so 20,000 rounds make about 4.2 MB without a single
        // data byte.
        flood += networkBytes({255, 250, 44, 107}) + QByteArray(200, 'x') + networkBytes({255, 240});
    }
    QSignalSpy received(port.get(), &SerialPort::bytesReceived);
    QElapsedTimer clock;
    clock.start();
    qint64 longestGap = 0;
    qint64 lastTick = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        // A 5 ms timer shares the event loop with the port. Reading the flood in one go would hold
        // up its ticks, and the longest gap between two ticks shows that.
        longestGap = qMax(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    ticks.start(5);
    m_peer.write(flood + "2410\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 20000));
    // The first bytes handed on are the reply alone, so nothing of the flood leaked into the data.
    EXPECT_EQ(received.first().first().toByteArray(), "2410\r");
    EXPECT_LT(longestGap, 500) << "the event loop waited that long for its turn";
    // The answers owed to the flood are bounded, however long it runs.
    EXPECT_LE(m_peer.read(1 << 20, 500).size(), 3 * TelnetNegotiation::MaxAnswers);
    EXPECT_TRUE(m_failed->isEmpty());
}

} // namespace
