// SPDX-License-Identifier: GPL-3.0-or-later
#include "Await.h"
#include "FakePort.h"
#include "PortOpener.h"
#include "PromptService.h"

#include <gtest/gtest.h>

namespace {

// Runs PortOpener::openWorkingPort on a fake port and checks which port ends up open, in what
// order ports were tried and what the user was asked. The stored number picks the path: a nonzero
// or absent one leads to silent probing, while 0 brings up a list to choose from. Each table row
// gives the ports that exist, those that are busy and the expected result. The last two tests
// cover the entries of that list and the status bar text.
struct ProbeCase {
    const char *name;
    QSet<int> existing;
    QSet<int> busy;
    std::optional<int> stored;
    std::optional<int> expected;
    // Ports in the order they were tried, failures included. With 3 stored and 1 and 3 busy, 3
    // fails, 1 fails and 2 opens, giving {3, 1, 2}.
    QList<int> attempts;
};

class Probing : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(Probing, OpensTheStoredPortOrTheFirstFreeOne)
{
    const ProbeCase &c = GetParam();
    FakePort port(c.existing, c.busy);
    SilentPrompts prompts;
    prompts.setResponder([](const PromptService::Prompt &) { return PromptService::Answer::Ok; });

    EXPECT_EQ(await(PortOpener::openWorkingPort(port, c.stored, prompts)), c.expected);
    EXPECT_EQ(port.openAttempts(), c.attempts);
    EXPECT_EQ(port.isOpen(), c.expected.has_value());
    if (c.expected) {
        EXPECT_EQ(port.portNumber(), *c.expected);
    }
    // The responder would answer an unexpected prompt with Ok, so it is the empty history that
    // proves nothing was asked.
    EXPECT_TRUE(prompts.history().isEmpty());
}

// Probing stops at port 20: 20 itself is found, but 21 and 30 are not even tried. A stored port is
// exempt from that limit, so 25 opens directly.
INSTANTIATE_TEST_SUITE_P(
    Table, Probing,
    ::testing::Values(
        ProbeCase{"StoredPortOpens", {1, 3}, {}, 3, 3, {3}},
        ProbeCase{"StoredPortBusy", {1, 2, 3}, {1, 3}, 3, 2, {3, 1, 2}},
        ProbeCase{"StoredPortMissing", {5}, {}, 9, 5, {9, 5}},
        ProbeCase{"NoStoredPortFirstBusy", {1, 2}, {1}, std::nullopt, 2, {1, 2}},
        ProbeCase{"OnlyPortsAboveTwenty", {21, 30}, {}, std::nullopt, std::nullopt, {}},
        ProbeCase{"StoredPortAboveTwenty", {25}, {}, 25, 25, {25}},
        ProbeCase{"AllBusy", {4, 7}, {4, 7}, std::nullopt, std::nullopt, {4, 7}},
        ProbeCase{"PortTwenty", {20}, {}, std::nullopt, 20, {20}}),
    [](const auto &info) { return std::string(info.param.name); });

struct ChoiceCase {
    const char *name;
    QSet<int> existing;
    QSet<int> busy;
    std::optional<int> choice; ///< the entry the user picks; nothing for Cancel
    std::optional<int> expected;
    QList<int> attempts;
};

class SelectPort : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SelectPort, AStoredPortZeroIsChosenByTheUserElseProbed)
{
    const ChoiceCase &c = GetParam();
    FakePort port(c.existing, c.busy);
    SilentPrompts prompts;
    prompts.setChoiceResponder([&c](const PromptService::Prompt &) { return c.choice; });

    EXPECT_EQ(await(PortOpener::openWorkingPort(port, 0, prompts)), c.expected);
    EXPECT_EQ(port.openAttempts(), c.attempts);
    // One prompt is expected even when no port exists. The assertion also guards the call to
    // first(), which needs a non-empty list.
    ASSERT_EQ(prompts.history().size(), 1);
    const PromptService::Prompt &prompt = prompts.history().first();
    EXPECT_EQ(prompt.title, QStringLiteral("Select Port"));
    EXPECT_EQ(prompt.text, QStringLiteral("The configured serial port is not valid.\nPlease choose another port."));
    EXPECT_EQ(prompt.buttons, PromptService::Buttons::OkCancel);
}

// The choice is a zero-based position in the ascending list, not a port number: entry 2 of {2, 5,
// 30} is port 30. When the chosen port 5 is busy, probing follows and opens 2.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectPort,
    ::testing::Values(ChoiceCase{"ChosenPortOpens", {2, 5, 30}, {}, 2, 30, {30}},
                      ChoiceCase{"FirstEntry", {2, 5}, {}, 0, 2, {2}},
                      ChoiceCase{"CancelProbes", {2, 5}, {}, std::nullopt, 2, {2}},
                      ChoiceCase{"ChosenPortBusyProbes", {2, 5}, {5}, 1, 2, {5, 2}},
                      ChoiceCase{"NoPortAtAll", {}, {}, std::nullopt, std::nullopt, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SelectPortList, ListsEveryAvailablePortUpToFifty)
{
    FakePort port({1, 3, 4, 50, 51}, {4});
    SilentPrompts prompts;
    prompts.setChoiceResponder([](const PromptService::Prompt &) { return std::nullopt; });
    await(PortOpener::openWorkingPort(port, 0, prompts));
    ASSERT_EQ(prompts.history().size(), 1);
    // Busy port 4 is still listed, while 51 lies beyond the limit of 50.
    EXPECT_EQ(prompts.history().first().choices, QStringList({"COM1", "COM3", "COM4", "COM50"}));
}

TEST(PortSettingsText, MatchesTheStatusBarLayout)
{
    // Port 0 drops the COM part but keeps the leading space, so the text starts with " 8".
    const struct {
        int port;
        QString parity;
        QString expected;
    } cases[] = {
        {3, QStringLiteral("None"), QStringLiteral(" COM3 8 None 1 19200")},
        {12, QStringLiteral("Odd"), QStringLiteral(" COM12 8 Odd 1 19200")},
        {0, QStringLiteral("None"), QStringLiteral(" 8 None 1 19200")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PortOpener::portSettingsText(c.port, 8, c.parity, 1, 19200), c.expected);
}

} // namespace
