// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortMap.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Checks how a port number becomes a device name, with an environment list tried first, then a
// settings lookup, then numbering of the devices present. PortMapCase rows go straight to resolve
// with a fixed device list. ListingCase rows go through resolver, which gets the devices from a
// callback, so that calls to it can be counted. The plain tests at the end cover name ordering,
// the settings key and putting a port at the head of the environment list.
struct PortMapCase {
    const char *name;
    int port;
    const char *environment;
    QMap<QString, QString> settings;
    QStringList devices;
    const char *expected;
};

class PortMapResolve : public ::testing::TestWithParam<PortMapCase> {};

TEST_P(PortMapResolve, EnvironmentThenSettingsThenDefaultNumbering)
{
    const PortMapCase &c = GetParam();
    // A key missing from the row's map yields a null string, and that is what lets resolve fall
    // through to the numbering.
    const auto lookup = [&c](const QString &key) { return c.settings.value(key); };
    EXPECT_EQ(PortMap::resolve(c.port, QString::fromLatin1(c.environment), lookup, c.devices),
              QLatin1String(c.expected));
}

// Listed out of order, so the expected numbers must come from sorting: ttyUSB0, ttyUSB1, ttyACM0,
// ttyS2 and ttyS10 are ports 1 to 5.
const QStringList Present = {"/dev/ttyS10", "/dev/ttyS2", "/dev/ttyACM0", "/dev/ttyUSB1", "/dev/ttyUSB0"};

// Spaces around an entry's number and path are dropped. In "garbage,=x,2" no entry has both a
// number and a path, so port 2 falls to the settings. Port 0 gets no name even when the
// environment lists it.
INSTANTIATE_TEST_SUITE_P(
    PortMap, PortMapResolve,
    ::testing::Values(
        PortMapCase{"EnvironmentWins", 1, "1=/dev/pts/4,7=/dev/ttyUSB0", {{"Ports/COM1", "/dev/ttyS0"}}, Present,
                    "/dev/pts/4"},
        PortMapCase{"EnvironmentSecondEntry", 7, "1=/dev/pts/4, 7 = /dev/ttyUSB0 ", {}, Present, "/dev/ttyUSB0"},
        PortMapCase{"MalformedEnvironmentIgnored", 2, "garbage,=x,2", {{"Ports/COM2", "/dev/ttyS7"}}, Present,
                    "/dev/ttyS7"},
        PortMapCase{"SettingsBeforeDefault", 3, "1=/dev/pts/4", {{"Ports/COM3", "/dev/pts/9"}}, Present, "/dev/pts/9"},
        PortMapCase{"DefaultUsbFirst", 1, "", {}, Present, "/dev/ttyUSB0"},
        PortMapCase{"DefaultSecondUsb", 2, "", {}, Present, "/dev/ttyUSB1"},
        PortMapCase{"DefaultAcmAfterUsb", 3, "", {}, Present, "/dev/ttyACM0"},
        PortMapCase{"DefaultNaturalOrder", 4, "", {}, Present, "/dev/ttyS2"},
        PortMapCase{"DefaultNaturalOrderTen", 5, "", {}, Present, "/dev/ttyS10"},
        PortMapCase{"BeyondDevices", 6, "", {}, Present, ""},
        PortMapCase{"ZeroIsNoPort", 0, "0=/dev/pts/1", {}, Present, ""},
        PortMapCase{"NothingPresent", 1, "", {}, {}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// The ports from firstPort to lastPort, both included, are put to one resolver; expected holds one
// name for each, empty where there is no device.
struct ListingCase {
    const char *name;
    const char *environment;
    QMap<QString, QString> settings;
    /// The ports resolved one after another.
    int firstPort;
    int lastPort;
    int listings;
    QStringList expected;
};

class PortMapListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(PortMapListing, AsksForTheDevicesAtMostOnceAndOnlyWhenNeeded)
{
    const ListingCase &c = GetParam();
    int listings = 0;
    // Built once, outside the loop, so a listing made for one port has to serve the later ones.
    const PortMap::Resolver resolve = PortMap::resolver(
        QString::fromLatin1(c.environment), [&c](const QString &key) { return c.settings.value(key); },
        [&listings] {
            ++listings;
            return Present;
        });
    QStringList resolved;
    for (int n = c.firstPort; n <= c.lastPort; ++n)
        resolved << resolve(n);
    EXPECT_EQ(listings, c.listings);
    EXPECT_EQ(resolved, c.expected);
}

// Five devices and 45 empty names make the 50 ports, so a miss must not ask again either. In the
// last row port 2 is still ttyUSB1: naming port 1 does not shift the numbering.
INSTANTIATE_TEST_SUITE_P(
    PortMap, PortMapListing,
    ::testing::Values(
        ListingCase{"FiftyPortsOneListing", "", {}, 1, 50, 1,
                    QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0", "/dev/ttyS2", "/dev/ttyS10"}
                        + QStringList(45, QString())},
        ListingCase{"NamedByTheEnvironmentNoListing", "1=/dev/pts/4", {}, 1, 1, 0, {"/dev/pts/4"}},
        ListingCase{"NamedBySettingsNoListing", "", {{"Ports/COM2", "/dev/ttyS7"}}, 2, 2, 0, {"/dev/ttyS7"}},
        ListingCase{"NamedThenNumbered", "1=/dev/pts/4", {}, 1, 2, 1, {"/dev/pts/4", "/dev/ttyUSB1"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PortMap, NaturalOrderComparesNumbersByValue)
{
    EXPECT_TRUE(PortMap::naturalLess(u"ttyS2", u"ttyS10"));
    EXPECT_FALSE(PortMap::naturalLess(u"ttyS10", u"ttyS2"));
    EXPECT_TRUE(PortMap::naturalLess(u"ttyS", u"ttyS0"));
    // 02 and 2 are equal in value, so neither is less; a plain text comparison would say true
    // here.
    EXPECT_FALSE(PortMap::naturalLess(u"ttyS02", u"ttyS2"));
    // Both numbers are too large for 64 bits, so their order cannot come from converting them to a
    // built-in integer.
    EXPECT_TRUE(PortMap::naturalLess(u"ttyS99999999999999999999", u"ttyS100000000000000000000"));
}

TEST(PortMap, SettingsKeyNamesThePort)
{
    EXPECT_EQ(PortMap::settingsKey(7), QStringLiteral("Ports/COM7"));
}

} // namespace

TEST(PortMap, APortNamedForTheRunGoesFirstAndWins)
{
    struct Case {
        const char *environment;
        int n;
        const char *expected;
    };
    // A blank list counts as empty and leaves no stray comma. In the last row the old entry for
    // port 1 stays, and the new one wins by standing before it.
    const Case cases[] = {
        {"", 1, "1=rfc2217://10.0.3.7:4001"},
        {"  ", 2, "2=rfc2217://10.0.3.7:4001"},
        {"1=/dev/pts/4,7=/dev/ttyUSB0", 1, "1=rfc2217://10.0.3.7:4001,1=/dev/pts/4,7=/dev/ttyUSB0"},
    };
    for (const Case &c : cases) {
        const QString list = PortMap::withPortFirst(QString::fromLatin1(c.environment), c.n,
                                                    QStringLiteral("rfc2217://10.0.3.7:4001"));
        EXPECT_EQ(list, QLatin1String(c.expected)) << c.environment;
        // With an empty lookup and no devices, the list alone can supply the name.
        EXPECT_EQ(PortMap::resolve(c.n, list, {}, {}), QStringLiteral("rfc2217://10.0.3.7:4001")) << c.environment;
    }
}
