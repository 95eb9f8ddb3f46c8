// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandRecall.h"

#include <gtest/gtest.h>

namespace {

// One step of a session: a key, a command sent, or what the entry holds.
struct Step {
    enum Kind { Send, Up, Down, Reset } kind;
    const char *text = "";     ///< sent, or typed before Up
    const char *shown = nullptr; ///< what the key puts in the entry; nullptr: nothing changes
};

struct RecallCase {
    // Used as the test's name suffix, so it must be unique within the suite and hold nothing but
    // letters, digits and underscores.
    const char *label;
    std::vector<Step> steps;
};

std::ostream &operator<<(std::ostream &os, const RecallCase &c)
{
    return os << c.label;
}

class Recall : public ::testing::TestWithParam<RecallCase>
{
};

TEST_P(Recall, StepsThroughTheCommandsAsAShellDoes)
{
    CommandRecall recall;
    // Counts key steps alone: Send and Reset continue past the increment, so "step 0" in a failure
    // is the first Up or Down, not the first entry of the row.
    int index = 0;
    for (const Step &step : GetParam().steps) {
        std::optional<QString> shown;
        switch (step.kind) {
        case Step::Send:
            recall.add(QString::fromLatin1(step.text));
            continue;
        case Step::Up:
            shown = recall.up(QString::fromLatin1(step.text));
            break;
        case Step::Down:
            shown = recall.down();
            break;
        case Step::Reset:
            recall.reset();
            continue;
        }
        // nullptr and "" differ here: nullptr expects no value at all, while "" expects a value
        // that is an empty string, as when Down returns to an entry that was empty.
        if (step.shown)
            EXPECT_EQ(shown, std::optional<QString>(QString::fromLatin1(step.shown))) << "step " << index;
        else
            EXPECT_EQ(shown, std::nullopt) << "step " << index;
        ++index;
    }
}

// In the "half" row the later Ups pass "", yet Down still ends at "half": the typed entry is
// stored when Up first leaves it, not on the Ups that follow. Repeats are dropped when adjacent
// only, so V, V, C, V is kept as V, C, V.
INSTANTIATE_TEST_SUITE_P(
    CommandRecall, Recall,
    ::testing::Values(
        RecallCase{"NothingSentNothingRecalled", {{Step::Up, "x"}, {Step::Down}}},
        RecallCase{"UpUpDownDownBackToTheTypedEntry",
                   {{Step::Send, "V"},
                    {Step::Send, "C"},
                    {Step::Up, "half", "C"},
                    {Step::Up, "", "V"},
                    {Step::Up, "", nullptr},
                    {Step::Down, "", "C"},
                    {Step::Down, "", "half"},
                    {Step::Down, "", nullptr}}},
        RecallCase{"RepeatsInARowAreKeptOnce",
                   {{Step::Send, "V"},
                    {Step::Send, "V"},
                    {Step::Send, "C"},
                    {Step::Send, "V"},
                    {Step::Up, "", "V"},
                    {Step::Up, "", "C"},
                    {Step::Up, "", "V"},
                    {Step::Up, "", nullptr}}},
        RecallCase{"EmptyCommandsAreNotKept", {{Step::Send, ""}, {Step::Up, "", nullptr}}},
        RecallCase{"SendingStartsAgainFromTheNewest",
                   {{Step::Send, "V"},
                    {Step::Send, "C"},
                    {Step::Up, "", "C"},
                    {Step::Up, "", "V"},
                    {Step::Send, "V"},
                    {Step::Up, "", "V"},
                    {Step::Up, "", "C"}}},
        RecallCase{"AResetForgetsThePlaceAndTheTypedEntry",
                   {{Step::Send, "V"}, {Step::Up, "typed", "V"}, {Step::Reset}, {Step::Down, "", nullptr},
                    {Step::Up, "", "V"}, {Step::Down, "", ""}}}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(CommandRecallCapacity, KeepsTheNewestHundred)
{
    CommandRecall recall;
    // The numbers all differ, so none is dropped as a repeat. Five more than fit are added, which
    // pushes out 0 to 4 and leaves "5" as the oldest.
    for (int i = 0; i < CommandRecall::Capacity + 5; ++i)
        recall.add(QString::number(i));
    ASSERT_EQ(recall.commands().size(), CommandRecall::Capacity);
    EXPECT_EQ(recall.commands().constFirst(), QStringLiteral("5"));
    EXPECT_EQ(recall.commands().constLast(), QString::number(CommandRecall::Capacity + 4));
}

TEST(CommandRecallRestored, CommandsOfAnEarlierRunAreKeptAsSendingWouldHaveKeptThem)
{
    // The list ends in Capacity different numbers, which fill the store by themselves, so the
    // entries before them have no room and "0" becomes the oldest.
    QStringList earlier{QString(), QStringLiteral("V"), QStringLiteral("V")};
    for (int i = 0; i < CommandRecall::Capacity; ++i)
        earlier << QString::number(i);
    CommandRecall recall;
    recall.add(QStringLiteral("gone"));

    recall.setCommands(earlier);

    ASSERT_EQ(recall.commands().size(), CommandRecall::Capacity);
    EXPECT_EQ(recall.commands().constFirst(), QStringLiteral("0"));
    // Restoring also sets the place: the first Up gives the last restored command, and Down
    // returns to the typed entry.
    EXPECT_EQ(recall.up(QStringLiteral("typed")), std::optional<QString>(QString::number(CommandRecall::Capacity - 1)));
    EXPECT_EQ(recall.down(), std::optional<QString>(QStringLiteral("typed")));
}

} // namespace
