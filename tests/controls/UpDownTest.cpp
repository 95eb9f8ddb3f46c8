// SPDX-License-Identifier: GPL-3.0-or-later
#include "UpDown.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

/// An entry with its up-down, bounds -5..5, at position 2 with "2" shown.
class UpDownFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The entry is attached before the position is set, because it is setPosition that writes
        // "2" into it.
        upDown.setBounds(-5, 5);
        upDown.setBuddy(&entry);
        upDown.setPosition(2);
    }

    // Looks the button up by its object name; an unknown name gives null, so these names must
    // match those UpDown sets.
    QToolButton *arrow(const char *name) { return upDown.findChild<QToolButton *>(QLatin1String(name)); }

    // Declared before the up-down, so it is destroyed after it and the up-down's buddy outlives
    // it.
    QLineEdit entry;
    UpDown upDown;
};

TEST_F(UpDownFixture, SetPositionWritesTheEntryAndClampsToTheBounds)
{
    const struct { int requested; int expected; } cases[] = {{3, 3}, {5, 5}, {-5, -5}, {6, 5}, {-99, -5}};
    for (const auto &c : cases) {
        upDown.setPosition(c.requested);
        EXPECT_EQ(upDown.position(), c.expected) << c.requested;
        EXPECT_EQ(entry.text(), QString::number(c.expected)) << c.requested;
    }
}

TEST_F(UpDownFixture, ArrowButtonsStepByOneAndStopAtTheBounds)
{
    QTest::mouseClick(arrow("up"), Qt::LeftButton);
    EXPECT_EQ(upDown.position(), 3);
    EXPECT_EQ(entry.text(), QStringLiteral("3"));

    // Starting at 3, five clicks would lead to 8; the last three must change nothing.
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(arrow("up"), Qt::LeftButton);
    EXPECT_EQ(upDown.position(), 5);
    EXPECT_EQ(entry.text(), QStringLiteral("5"));

    // Ten clicks go from 5 to -5 and the other two must have no effect.
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(arrow("down"), Qt::LeftButton);
    EXPECT_EQ(upDown.position(), -5);
    EXPECT_EQ(entry.text(), QStringLiteral("-5"));
}

TEST_F(UpDownFixture, ArrowKeysInTheEntryStep)
{
    // The keys go to the entry, not to the up-down, which has to pick them up from its buddy.
    QTest::keyClick(&entry, Qt::Key_Up);
    QTest::keyClick(&entry, Qt::Key_Up);
    EXPECT_EQ(upDown.position(), 4);
    EXPECT_EQ(entry.text(), QStringLiteral("4"));
    QTest::keyClick(&entry, Qt::Key_Down);
    EXPECT_EQ(upDown.position(), 3);
    EXPECT_EQ(entry.text(), QStringLiteral("3"));
}

TEST_F(UpDownFixture, ArrowKeysStepAReadOnlyEntry)
{
    // Read-only stops typing, but stepping must still change both the position and the text.
    entry.setReadOnly(true);
    QTest::keyClick(&entry, Qt::Key_Down);
    EXPECT_EQ(upDown.position(), 1);
    EXPECT_EQ(entry.text(), QStringLiteral("1"));
}

TEST_F(UpDownFixture, DisabledUpDownIgnoresArrowKeys)
{
    // Only the up-down is disabled; the entry stays enabled and still receives the key.
    upDown.setEnabled(false);
    QTest::keyClick(&entry, Qt::Key_Up);
    EXPECT_EQ(upDown.position(), 2);
}

TEST_F(UpDownFixture, TypedTextMovesThePositionOnlyWhenItIsAnIntegerWithinTheBounds)
{
    const struct { const char *typed; int expected; } cases[] = {
        {"4", 4},    {"-5", -5}, {"5", 5},   {"0", 0},   {"+1", 1},
        {"6", 2},    {"-6", 2},  {"abc", 2}, {"", 2},    {"-", 2},
        {"1.5", 2},  {"1,0", 2}, {"3x", 2},  {"99999999999", 2},
    };
    for (const auto &c : cases) {
        // Going back to 2 for each row makes an expected 2 mean that the text was refused. The
        // entry is then cleared, since setPosition has just written "2" there and the typed
        // characters would join it.
        upDown.setPosition(2);
        entry.clear();
        QTest::keyClicks(&entry, QLatin1String(c.typed));
        EXPECT_EQ(upDown.position(), c.expected) << c.typed;
        EXPECT_EQ(entry.text(), QLatin1String(c.typed)) << "the typed text stays: " << c.typed;
    }
}

TEST_F(UpDownFixture, SteppingAfterRejectedTextStartsFromTheKeptPosition)
{
    entry.setText(QStringLiteral("letters"));
    // The text gives no number, so the step counts from the held 2 and then replaces the letters
    // with "3".
    QTest::keyClick(&entry, Qt::Key_Up);
    EXPECT_EQ(upDown.position(), 3);
    EXPECT_EQ(entry.text(), QStringLiteral("3"));
}

TEST_F(UpDownFixture, NewBoundsClampThePositionButLeaveTheEntry)
{
    // The entry still says 2, now below the lower bound, so the held position moves to 3 while the
    // text stays. Wider bounds make that 2 valid again, and the position follows the text back.
    upDown.setBounds(3, 10);
    EXPECT_EQ(upDown.position(), 3);
    EXPECT_EQ(entry.text(), QStringLiteral("2"));

    upDown.setBounds(-100, 100);
    EXPECT_EQ(upDown.position(), 2) << "the entry's number is in bounds again";

    upDown.setPosition(7);
    upDown.setBounds(0, 50);
    EXPECT_EQ(upDown.position(), 7) << "bounds that still hold it keep the position";
}

TEST_F(UpDownFixture, BoundsSetOneAtATimeMayCrossOnTheWay)
{
    // Moving from 10..360 to 4096..16384 lower bound first crosses the bounds.
    upDown.setBounds(10, 360);
    upDown.setPosition(90);
    // With the minimum above the maximum, the position is held between 360 and 4096, so 90 becomes
    // 360. Once the maximum is 16384, the lower bound lifts 360 to 4096.
    upDown.setMin(4096);
    EXPECT_EQ(upDown.min(), 4096);
    EXPECT_EQ(upDown.max(), 360);
    EXPECT_EQ(upDown.position(), 360) << "held inside the span the bounds enclose";
    upDown.setMax(16384);
    EXPECT_EQ(upDown.position(), 4096);
    upDown.setPosition(20000);
    EXPECT_EQ(upDown.position(), 16384);
}

TEST_F(UpDownFixture, NumbersSeenOnlyWhileTypingAreNotTakenOver)
{
    // "4" is in bounds on the way to "40", which is not: the position stays at 2.
    entry.clear();
    QTest::keyClicks(&entry, QStringLiteral("40"));
    EXPECT_EQ(upDown.position(), 2);

    entry.clear();
    QTest::keyClicks(&entry, QStringLiteral("4"));
    // This call matters to the next check: position() reads the entry when asked and keeps 4.
    // Without it, "40" would leave the earlier 2 in place, as in the first half.
    EXPECT_EQ(upDown.position(), 4) << "read when asked for";
    QTest::keyClicks(&entry, QStringLiteral("0"));
    EXPECT_EQ(upDown.position(), 4) << "the last position read stays";
}

TEST(UpDown, WithoutAnEntryItStillHoldsItsPosition)
{
    UpDown upDown;
    EXPECT_EQ(upDown.min(), 0);
    EXPECT_EQ(upDown.max(), 100);
    // Without a buddy the bounds still apply: a step down stops at the default minimum, 0.
    upDown.stepBy(-1);
    EXPECT_EQ(upDown.position(), 0);
    upDown.setPosition(150);
    EXPECT_EQ(upDown.position(), 100);
}

TEST(UpDown, AnEntryDestroyedFirstIsForgotten)
{
    UpDown upDown;
    {
        QLineEdit entry;
        upDown.setBuddy(&entry);
    }
    EXPECT_EQ(upDown.buddy(), nullptr);
    upDown.setPosition(7);
    EXPECT_EQ(upDown.position(), 7);
}

} // namespace
