// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortMap.h"
#include "PortName.h"
#include "QtPrinters.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks how a port name is parsed into a kind, host and TCP port or refused with a message, and
// how a name is given a port number. NameCase rows go through parse, and a separate test covers
// the looser rule for listening. The assignment tests use a fixture that sets the environment
// mapping and keeps its settings in a temporary directory, so the user's own mapping and settings
// play no part.
struct NameCase {
    const char *label;
    const char *text;
    PortName::Kind kind;
    const char *host;
    int port;
    /// Empty for a name that is accepted.
    const char *error;
};

class PortNameParse : public ::testing::TestWithParam<NameCase> {};

TEST_P(PortNameParse, AcceptsDevicesAndNetworkPortsAndSaysWhyNot)
{
    const NameCase &c = GetParam();
    const PortName name = PortName::parse(QString::fromUtf8(c.text));
    EXPECT_EQ(name.error(), QString::fromUtf8(c.error));
    // A refused name has nothing more to compare, so the kind, host and port in those rows are not
    // checked.
    if (!name.isValid())
        return;
    EXPECT_EQ(name.kind(), c.kind);
    EXPECT_EQ(name.isNetwork(), c.kind != PortName::Kind::Device);
    EXPECT_EQ(name.host(), QString::fromUtf8(c.host));
    EXPECT_EQ(name.tcpPort(), c.port);
}

using K = PortName::Kind;

// Surrounding spaces, an upper case scheme and one trailing slash are accepted, and the brackets
// of an IPv6 address are not part of the host. A path before the port is blamed on the host,
// options after it on the port. 0 and 65536 lie just outside the range on either side.
INSTANTIATE_TEST_SUITE_P(
    PortName, PortNameParse,
    ::testing::Values(
        NameCase{"Device", "/dev/ttyUSB0", K::Device, "", 0, ""},
        NameCase{"ByIdDevice", " /dev/serial/by-id/usb-FTDI_if00-port0 ", K::Device, "", 0, ""},
        NameCase{"WindowsPort", "COM3", K::Device, "", 0, ""},
        NameCase{"Rfc2217Address", "rfc2217://127.0.0.1:4000", K::Rfc2217, "127.0.0.1", 4000, ""},
        NameCase{"Rfc2217HostName", "RFC2217://bench-7.line3.example:2217", K::Rfc2217, "bench-7.line3.example", 2217,
                 ""},
        NameCase{"RawTcp", "socket://localhost:7000", K::RawTcp, "localhost", 7000, ""},
        NameCase{"TrailingSlash", "socket://localhost:7000/", K::RawTcp, "localhost", 7000, ""},
        NameCase{"Ipv6", "rfc2217://[::1]:4001", K::Rfc2217, "::1", 4001, ""},
        NameCase{"UnknownScheme", "tcp://host:1", K::Device, "", 0,
                 "'tcp://host:1' is not a port name: a network port is rfc2217://HOST:PORT or socket://HOST:PORT"},
        NameCase{"NoPort", "rfc2217://host", K::Rfc2217, "", 0,
                 "'rfc2217://host' is not a port name: the TCP port is missing (HOST:PORT)"},
        NameCase{"PortZero", "socket://host:0", K::RawTcp, "", 0,
                 "'socket://host:0' is not a port name: '0' is not a TCP port (1 to 65535)"},
        NameCase{"PortTooLarge", "socket://host:65536", K::RawTcp, "", 0,
                 "'socket://host:65536' is not a port name: '65536' is not a TCP port (1 to 65535)"},
        NameCase{"NoHost", "socket://:80", K::RawTcp, "", 0,
                 "'socket://:80' is not a port name: the host is missing (HOST:PORT)"},
        NameCase{"HostWithPath", "socket://host/x:80", K::RawTcp, "", 0,
                 "'socket://host/x:80' is not a port name: 'host/x' is not a host name or address"},
        NameCase{"HostWithOptions", "rfc2217://host:80?timeout=1", K::Rfc2217, "", 0,
                 "'rfc2217://host:80?timeout=1' is not a port name: '80?timeout=1' is not a TCP port (1 to 65535)"},
        NameCase{"BadIpv6", "rfc2217://[::g]:80", K::Rfc2217, "", 0,
                 "'rfc2217://[::g]:80' is not a port name: '::g' is not an IPv6 address"},
        NameCase{"Empty", "  ", K::Device, "", 0, "no port named"}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(PortNameListening, TakesAnyFreePortAndOnlyNetworkNames)
{
    // Port 0 asks the system for a free port when listening, so it is valid here although parse
    // refuses it.
    EXPECT_TRUE(PortName::parseListening(u"rfc2217://127.0.0.1:0").isValid());
    EXPECT_EQ(PortName::parseListening(u"/dev/pts/3").error(),
              "'/dev/pts/3' is not a network port name (rfc2217://HOST:PORT or socket://HOST:PORT)");
}

/// Settings of their own, and no environment mapping, while a test runs.
class PortAssign : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The environment belongs to the whole process, so the former value is kept for TearDown
        // to put back before other tests run.
        m_saved = qgetenv(PortMap::EnvironmentVariable);
        // Takes number 2 through the environment alone; the settings do not mention it.
        qputenv(PortMap::EnvironmentVariable, "2=rfc2217://10.0.0.9:4000");
    }
    void TearDown() override { qputenv(PortMap::EnvironmentVariable, m_saved); }

    // Must stay declared before m_settings: the path is needed to build the settings, and members
    // are destroyed in reverse, so the settings are finished with before the directory is removed.
    QTemporaryDir m_dir;
    QSettings m_settings{m_dir.filePath("settings.ini"), QSettings::IniFormat};
    QByteArray m_saved;
};

TEST_F(PortAssign, ANameKeepsItsNumberAndANewOneTakesTheFirstFree)
{
    // With 2 taken by the environment and 1 and 4 here, 3 is the lowest number a new name can get.
    m_settings.setValue("Ports/COM1", "/dev/pts/77");
    m_settings.setValue("Ports/COM4", "socket://127.0.0.1:7000");

    // Named already, in the environment or the settings: that number.
    EXPECT_EQ(PortMap::assign("rfc2217://10.0.0.9:4000", m_settings, 50), 2);
    EXPECT_EQ(PortMap::assign("socket://127.0.0.1:7000", m_settings, 50), 4);
    // New: the first number nothing names (no serial device here takes 3;
    // a test machine has none past the ones it names itself).
    const int n = PortMap::assign("rfc2217://127.0.0.1:5000", m_settings, 50);
    ASSERT_GE(n, 3);
    // The new number is written to the settings, which is why asking again below finds the same
    // one instead of taking the next.
    EXPECT_EQ(m_settings.value(PortMap::settingsKey(n)).toString(), "rfc2217://127.0.0.1:5000");
    EXPECT_EQ(PortMap::assign("rfc2217://127.0.0.1:5000", m_settings, 50), n);
    // Every number taken: none.
    EXPECT_EQ(PortMap::assign("rfc2217://127.0.0.1:6000", m_settings, 2), 0);
}

} // namespace
