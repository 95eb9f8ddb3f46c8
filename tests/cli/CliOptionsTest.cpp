// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Command = CliOptions::Command;

// One row of the table below. The arguments come without the program name, and error is matched
// against the full text, so rewording a parser message means changing its row as well.
struct OptionsRow {
    // Ends up as the last part of the test name, so it must be unique in the table and hold just
    // letters, digits or underscores.
    const char *label;
    QStringList arguments;
    /// Checks of the parsed options; "" when the arguments are accepted.
    const char *error;
    // Left empty with {} in the rows that expect an error, where there are no parsed values to
    // look at.
    std::function<void(const CliOptions &)> check;
};

class CliOptionsParse : public ::testing::TestWithParam<OptionsRow>
{
};

// Runs once for each row. The expectations don't stop the test, so a wrong error text and wrong
// option values show up in the same run.
TEST_P(CliOptionsParse, ReadsTheCommandLine)
{
    const OptionsRow &row = GetParam();
    const CliOptions o = CliOptions::parse(row.arguments);
    EXPECT_EQ(o.error, QString::fromUtf8(row.error));
    // Calling an empty std::function throws std::bad_function_call, hence the test before the
    // call.
    if (row.check)
        row.check(o);
}

// The lambda at the end names each test after its label, for example
// Arguments/CliOptionsParse.ReadsTheCommandLine/UnknownCommand, so a single row can be picked with
// a filter.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CliOptionsParse,
    ::testing::Values(
        OptionsRow{"DefaultPortIsOne", {"identify"}, "",
                   [](const CliOptions &o) {
                       EXPECT_EQ(o.command, Command::Identify);
                       EXPECT_EQ(o.portNumber, 1);
                       // An empty path means that the port is chosen by number.
                       EXPECT_TRUE(o.devicePath.isEmpty());
                   }},
        OptionsRow{"PortNumberBeforeOrAfter", {"read", "--port", "3", "--json"}, "",
                   [](const CliOptions &o) {
                       // "--port" takes its value from the next argument here, and from behind the
                       // "=" in the next row. A value of digits sets portNumber, a path sets
                       // devicePath.
                       EXPECT_EQ(o.portNumber, 3);
                       EXPECT_TRUE(o.json);
                   }},
        OptionsRow{"PortDevicePath", {"--port=/dev/ttyUSB0", "ports"}, "",
                   [](const CliOptions &o) { EXPECT_EQ(o.devicePath, QStringLiteral("/dev/ttyUSB0")); }},
        OptionsRow{"SimulateWithType", {"--simulate=AAE", "identify"}, "",
                   [](const CliOptions &o) {
                       // The type is optional: the SimulateAndPort row gives a bare --simulate and
                       // gets no complaint about a missing value.
                       EXPECT_TRUE(o.simulate);
                       EXPECT_EQ(o.simulateType, QStringLiteral("AAE"));
                   }},
        OptionsRow{"WriteWithFileYesAndForce", {"write", "a.vlcfg", "--yes", "--force"}, "",
                   [](const CliOptions &o) {
                       EXPECT_EQ(o.file, QStringLiteral("a.vlcfg"));
                       EXPECT_TRUE(o.yes && o.force);
                   }},
        OptionsRow{"FileAfterDoubleDash", {"save", "--", "-odd.vlcfg"}, "",
                   [](const CliOptions &o) { EXPECT_EQ(o.file, QStringLiteral("-odd.vlcfg")); }},
        OptionsRow{"StreamCountAndLive", {"stream", "--live", "--count", "5"}, "",
                   [](const CliOptions &o) {
                       EXPECT_TRUE(o.live);
                       EXPECT_EQ(o.count, 5);
                   }},
        OptionsRow{"CalFactorDecimal", {"calibrate", "--cal-factor", "1.5"}, "",
                   [](const CliOptions &o) { EXPECT_EQ(o.calFactor, 1.5); }},
        OptionsRow{"HelpOfACommand", {"diff", "--help"}, "",
                   [](const CliOptions &o) {
                       // diff is given without a file, yet the error has to stay empty because
                       // help was asked for.
                       EXPECT_TRUE(o.help);
                       EXPECT_EQ(o.command, Command::Diff);
                   }},
        OptionsRow{"HelpCommand", {"help", "stream"}, "",
                   [](const CliOptions &o) {
                       EXPECT_TRUE(o.help);
                       // The command is the one that help is wanted for, so "help stream" comes
                       // out in the same form as "diff --help" above.
                       EXPECT_EQ(o.command, Command::Stream);
                   }},
        OptionsRow{"NoCommand", {}, "no command given (see verrolink-cli --help)", {}},
        OptionsRow{"UnknownCommand", {"erase"}, "unknown command 'erase' (see verrolink-cli --help)", {}},
        OptionsRow{"UnknownOption", {"read", "--all"}, "unknown option --all (see verrolink-cli --help)", {}},
        OptionsRow{"OptionOfAnotherCommand", {"diff", "a.vlcfg", "--yes"},
                   "diff takes no --yes option (see verrolink-cli --help)", {}},
        OptionsRow{"FileMissing", {"save"}, "save needs a FILE (see verrolink-cli --help)", {}},
        OptionsRow{"ExtraArgument", {"read", "now"}, "read: unexpected argument 'now' (see verrolink-cli --help)", {}},
        OptionsRow{"PortZero", {"--port", "0", "read"},
                   "--port: '0' is neither a port number (1 or more) nor a device path", {}},
        OptionsRow{"PortWithoutValue", {"read", "--port"}, "--port needs a value", {}},
        OptionsRow{"CountZero", {"stream", "--count", "0"}, "--count: '0' is not a number of rows (1 or more)", {}},
        OptionsRow{"CountNotANumber", {"stream", "--count=five"},
                   "--count: 'five' is not a number of rows (1 or more)", {}},
        OptionsRow{"CalFactorNegative", {"calibrate", "--cal-factor=-1"},
                   "--cal-factor: '-1' is not a number of 0 or more", {}},
        OptionsRow{"FlagWithValue", {"write", "a", "--yes=no"}, "--yes takes no value", {}},
        OptionsRow{"SimulateAndPort", {"--simulate", "--port", "2", "read"},
                   "--simulate and --port exclude each other", {}},
        OptionsRow{"SeveralPortsEachOnce", {"--port", "2", "calibrate", "--port", "/dev/pts/7", "--port", "2"}, "",
                   [](const CliOptions &o) {
                       // Repeated ports are dropped and the order of first appearance is kept: 2,
                       // /dev/pts/7, 2 gives two entries.
                       EXPECT_EQ(o.ports, QStringList({"2", "/dev/pts/7"}));
                       EXPECT_EQ(o.portNumber, 2);
                       // forPort takes an index into ports, not a port number: 1 picks the second
                       // entry, /dev/pts/7.
                       const CliOptions second = o.forPort(1);
                       EXPECT_EQ(second.devicePath, QStringLiteral("/dev/pts/7"));
                       // The result lists its own port alone, so it reads like a command line with
                       // a single --port.
                       EXPECT_EQ(second.ports, QStringList({"/dev/pts/7"}));
                       EXPECT_TRUE(second.oneLine);
                       EXPECT_EQ(o.forPort(0).portNumber, 2);
                       // Entry 0 is the number 2, so no device path may carry over from the other
                       // entry.
                       EXPECT_TRUE(o.forPort(0).devicePath.isEmpty());
                   }},
        OptionsRow{"SeveralPortsForOneFile", {"--port", "1", "--port", "2", "save", "a.vlcfg"},
                   "save takes one --port; identify, read, diff, write, calibrate and stream take several", {}},
        OptionsRow{"SeveralPortsWriteAsksNobody", {"--port", "1", "--port", "2", "write", "a.vlcfg"},
                   "write on several ports needs --yes", {}}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
