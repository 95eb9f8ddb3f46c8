// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationPort.h"

#include "NetworkSerialPort.h"
#include "SerialPort.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: name becomes the test's suffix, and number and path are compared only
// where valid is true.
struct PortCase {
    const char *name;
    const char *text;
    bool valid;
    int number;
    const char *path;
};

class StationPortParse : public ::testing::TestWithParam<PortCase>
{
};

TEST_P(StationPortParse, ANumberAComNameOrADevicePath)
{
    const PortCase &c = GetParam();
    const std::optional<StationPort> port = StationPort::parse(QString::fromLatin1(c.text));
    // Ends the test on a mismatch, so the lines below never read an empty optional.
    ASSERT_EQ(port.has_value(), c.valid);
    if (!c.valid)
        return;
    // A path or network address has the number 1, as the Path and DeviceServer rows show.
    EXPECT_EQ(port->number, c.number);
    EXPECT_EQ(port->path, QString::fromLatin1(c.path));
    // The name stays as typed apart from outer blanks: " com4 " gives the number 4 and the name
    // "com4".
    EXPECT_EQ(port->name, QString::fromLatin1(c.text).trimmed());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StationPortParse,
    ::testing::Values(PortCase{"Number", "3", true, 3, ""}, PortCase{"ComName", "COM12", true, 12, ""},
                      PortCase{"LowerCaseCom", " com4 ", true, 4, ""},
                      PortCase{"Path", "/dev/serial/by-id/usb-jig-1", true, 1, "/dev/serial/by-id/usb-jig-1"},
                      PortCase{"DeviceServer", "rfc2217://10.0.3.7:4001", true, 1, "rfc2217://10.0.3.7:4001"},
                      PortCase{"Zero", "0", false, 0, ""}, PortCase{"Word", "jig", false, 0, ""},
                      PortCase{"Empty", "  ", false, 0, ""}, PortCase{"Negative", "-2", false, 0, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StationPort, ASocketOnASerialDeviceServerOpensOverTheNetwork)
{
    const std::unique_ptr<SerialPort> network = StationPort::parse(QStringLiteral("socket://127.0.0.1:4001"))->makeBackend();
    // Tells the backends apart by their type; the port is not opened, so no server has to listen.
    EXPECT_NE(dynamic_cast<NetworkSerialPort *>(network.get()), nullptr);
    const std::unique_ptr<SerialPort> device = StationPort::parse(QStringLiteral("/dev/ttyUSB0"))->makeBackend();
    EXPECT_EQ(dynamic_cast<NetworkSerialPort *>(device.get()), nullptr);
}

TEST(StationPort, AListKeepsItsOrderAndEachPortOnce)
{
    QString error;
    // Comma, semicolon, blank and line break all separate. COM3 is port 3 again and the second
    // /dev/ttyUSB0 a repeat, so five entries leave three, each under the name it first had.
    const QList<StationPort> ports = StationPort::parseList(QStringLiteral("3, /dev/ttyUSB0;COM3 1\n/dev/ttyUSB0"), &error);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(ports.size(), 3);
    EXPECT_EQ(StationPort::joinNames(ports), QStringLiteral("3, /dev/ttyUSB0, 1"));

    // One bad entry empties the whole list, even though 1 alone would be valid.
    EXPECT_TRUE(StationPort::parseList(QStringLiteral("1, two"), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("'two' is neither a port number (1 or more) nor a device path"));
}

} // namespace
