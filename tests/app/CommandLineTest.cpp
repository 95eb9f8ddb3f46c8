// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Feeds argument lists to CommandLine::parse and compares the resulting fields. Single-port and
// general options are rows of a table, each row giving the arguments and the fields expected from
// them; the rules for --station, which collects ports in a list, are checked one by one in a
// second test. Fields are compared for refused command lines too, so what parse keeps beside an
// error is also fixed here.
struct Case {
    QStringList args;
    bool help, version, setWord, simulate;
    QString type, settingsFile;
    // Only whether an error is reported, not its wording.
    bool error;
    // The default lets rows that expect no port end at error.
    QString port{};
};

TEST(CommandLine, Table)
{
    // Rows are filled by position, so the field order of Case matters. An error does not clear
    // what was read before it: "--simulate=" still sets simulate, and --settings-file without
    // --set-advanced-word still keeps its path. A port that is itself refused, such as "3", leaves
    // port empty. Blanks around a port are trimmed.
    const Case cases[] = {
        {{}, false, false, false, false, {}, {}, false},
        {{"--help"}, true, false, false, false, {}, {}, false},
        {{"-v"}, false, true, false, false, {}, {}, false},
        {{"--simulate"}, false, false, false, true, {}, {}, false},
        {{"--simulate=25L"}, false, false, false, true, "25L", {}, false},
        {{"--simulate="}, false, false, false, true, {}, {}, true},
        {{"--set-advanced-word"}, false, false, true, false, {}, {}, false},
        {{"--set-advanced-word", "--settings-file", "/tmp/x.ini"}, false, false, true, false, {}, "/tmp/x.ini", false},
        {{"--set-advanced-word", "--settings-file=/tmp/y.ini"}, false, false, true, false, {}, "/tmp/y.ini", false},
        {{"--set-advanced-word", "--settings-file"}, false, false, true, false, {}, {}, true},
        {{"--settings-file", "/tmp/x.ini"}, false, false, false, false, {}, "/tmp/x.ini", true},
        {{"--simulat"}, false, false, false, false, {}, {}, true},
        {{"-platform", "offscreen", "--simulate"}, false, false, false, true, {}, {}, false},
        {{"--port", "rfc2217://10.0.3.7:4001"}, false, false, false, false, {}, {}, false, "rfc2217://10.0.3.7:4001"},
        {{"--port= socket://bench-2:2000 "}, false, false, false, false, {}, {}, false, "socket://bench-2:2000"},
        {{"--port", "/dev/ttyUSB0"}, false, false, false, false, {}, {}, false, "/dev/ttyUSB0"},
        {{"--port", "rfc2217://10.0.3.7"}, false, false, false, false, {}, {}, true},
        {{"--port", "telnet://10.0.3.7:23"}, false, false, false, false, {}, {}, true},
        {{"--port", "3"}, false, false, false, false, {}, {}, true},
        {{"--port"}, false, false, false, false, {}, {}, true},
        {{"--simulate", "--port", "/dev/ttyUSB0"}, false, false, false, true, {}, {}, true, "/dev/ttyUSB0"},
    };
    for (const Case &c : cases) {
        // The program name goes first, as in a real argument list.
        const CommandLine cl = CommandLine::parse(QStringList{"verrolink"} + c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(cl.help, c.help) << what;
        EXPECT_EQ(cl.version, c.version) << what;
        EXPECT_EQ(cl.setAdvancedWord, c.setWord) << what;
        EXPECT_EQ(cl.simulate, c.simulate) << what;
        EXPECT_EQ(cl.simulateType, c.type) << what;
        EXPECT_EQ(cl.settingsFile, c.settingsFile) << what;
        EXPECT_EQ(!cl.error.isEmpty(), c.error) << what;
        EXPECT_EQ(cl.port, c.port) << what;
        // Derived, not a column: a run with only --simulate or a valid --port is no console run,
        // while a mistyped option is one, through its error.
        EXPECT_EQ(cl.isConsoleRun(), c.help || c.version || c.setWord || c.error) << what;
    }
}

TEST(CommandLine, TheStationTakesAnyNumberOfPorts)
{
    const CommandLine cl = CommandLine::parse(
        {"verrolink", "--station", "--port", "1", "--port", "/dev/serial/by-id/jig-2", "--port", "COM3"});
    EXPECT_TRUE(cl.error.isEmpty()) << cl.error.toStdString();
    EXPECT_TRUE(cl.station);
    // Ports are kept as typed and in the order given, whether number, path or name.
    EXPECT_EQ(cl.stationPorts, (QStringList{"1", "/dev/serial/by-id/jig-2", "COM3"}));
    EXPECT_FALSE(cl.isConsoleRun());

    EXPECT_TRUE(CommandLine::parse({"verrolink", "--station"}).stationPorts.isEmpty());
    EXPECT_FALSE(CommandLine::parse({"verrolink", "--station", "--port"}).error.isEmpty());
    // Without --station a port stands for the kept one, named, not numbered.
    EXPECT_FALSE(CommandLine::parse({"verrolink", "--port", "2"}).error.isEmpty());
    // Both paths are acceptable alone, so it is the repetition that is refused.
    EXPECT_FALSE(CommandLine::parse({"verrolink", "--port", "/dev/ttyUSB0", "--port", "/dev/ttyUSB1"}).error.isEmpty());
    EXPECT_EQ(CommandLine::parse({"verrolink", "--station", "--port", "rfc2217://10.0.3.7:4001"}).stationPorts,
              QStringList{"rfc2217://10.0.3.7:4001"});
    // Port numbers start at 1.
    EXPECT_FALSE(CommandLine::parse({"verrolink", "--station", "--port", "0"}).error.isEmpty());
    EXPECT_FALSE(CommandLine::parse({"verrolink", "--station", "--simulate"}).error.isEmpty());
}

} // namespace
