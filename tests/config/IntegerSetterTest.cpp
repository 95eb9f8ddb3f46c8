// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntegerSetter.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Pins how a typed integer becomes the value to store, with the bounds passed in as plain up-down
// states and no window or sensor involved. Each table row runs through one call to IntegerSetter,
// and an empty result means the text was refused. Otherwise the result carries the value, whether
// to write it, and replacement text if the entry must change. Further tests cover the activator
// response, which can skip the write, the conversion of rotary switch points to counts, and the
// offset added on the wire. The states list position, lower bound and upper bound, in that order.
constexpr UpDownState Shift{0, -8192, 8191};
constexpr UpDownState Range{1200, 0, 32767};
// The lower bound of 10 allows a text such as "5" that is positive and still out of range.
constexpr UpDownState RotaryRange{120, 10, 360};

struct ResolveCase {
    const char *name;
    const char *text;
    UpDownState upDown;
    // Decides what happens under the lower bound: UpperAndLower clamps to it, UpperOnly falls back
    // to the up-down's position.
    BoundsRule rule;
    bool parses;
    // Not looked at when the text is refused.
    qint32 value;
    const char *shownText; ///< nullptr: the entry keeps its text
};

class IntegerSetterResolveTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(IntegerSetterResolveTest, StoresClampsOrRefuses)
{
    const ResolveCase &c = GetParam();
    const std::optional<IntegerSetting> setting =
        IntegerSetter::resolve(QString::fromLatin1(c.text), c.upDown, c.rule);
    // Has to be fatal: the lines after it read through the optional, which is undefined when it is
    // empty.
    ASSERT_EQ(setting.has_value(), c.parses);
    if (!c.parses)
        return;
    EXPECT_EQ(setting->value, c.value);
    // This resolver asks for a write whenever the text parses, even when the value is only the old
    // position.
    EXPECT_TRUE(setting->write);
    if (c.shownText)
        EXPECT_EQ(setting->shownText, QString::fromLatin1(c.shownText));
    else
        EXPECT_FALSE(setting->shownText.has_value());
}

// Clamping replaces the text: 9000 gives 8191 and shows "8191". The fallback under UpperOnly does
// not: -5 with the position at 1200 stores 1200 and leaves "-5" in the entry. The value 8191
// itself is within bounds, so it leaves the text alone.
INSTANTIATE_TEST_SUITE_P(
    Rows, IntegerSetterResolveTest,
    ::testing::Values(
        ResolveCase{"ShiftWithin", "-10", Shift, BoundsRule::UpperAndLower, true, -10, nullptr},
        ResolveCase{"ShiftAtUpperBound", "8191", Shift, BoundsRule::UpperAndLower, true, 8191, nullptr},
        ResolveCase{"ShiftAboveUpper", "9000", Shift, BoundsRule::UpperAndLower, true, 8191, "8191"},
        ResolveCase{"ShiftBelowLower", "-9000", Shift, BoundsRule::UpperAndLower, true, -8192, "-8192"},
        ResolveCase{"ShiftLetters", "abc", Shift, BoundsRule::UpperAndLower, false, 0, nullptr},
        ResolveCase{"ShiftEmpty", "", Shift, BoundsRule::UpperAndLower, false, 0, nullptr},
        ResolveCase{"ShiftFraction", "1.5", Shift, BoundsRule::UpperAndLower, false, 0, nullptr},
        ResolveCase{"RangeAboveUpper", "40000", Range, BoundsRule::UpperOnly, true, 32767, "32767"},
        ResolveCase{"RangeBelowLowerKeepsPosition", "-5", Range, BoundsRule::UpperOnly, true, 1200, nullptr},
        ResolveCase{"RotaryRangeBelowLowerKeepsPosition", "5", RotaryRange, BoundsRule::UpperOnly, true, 120,
                    nullptr},
        ResolveCase{"RotaryRangeWithin", "180", RotaryRange, BoundsRule::UpperOnly, true, 180, nullptr}),
    [](const ::testing::TestParamInfo<ResolveCase> &info) { return std::string(info.param.name); });

struct ActivatorCase {
    const char *name;
    const char *text;
    // The up-down's position, used as the value when the text is under the lower bound of 0.
    int position;
    // The sensor's present value, against which the need for a write is judged.
    qint32 stored;
    bool parses;
    qint32 value;
    bool write;
    // Tells only whether replacement text is given; the text itself is not compared in this table.
    bool shown;
};

class ActivatorResponseTest : public ::testing::TestWithParam<ActivatorCase> {};

TEST_P(ActivatorResponseTest, WritesOnlyWhenChangedOrClamped)
{
    const ActivatorCase &c = GetParam();
    // The bounds are fixed at 0 to 8191, so a row varies only the position and the stored value.
    const std::optional<IntegerSetting> setting = IntegerSetter::resolveActivatorResponse(
        QString::fromLatin1(c.text), UpDownState{c.position, 0, 8191}, c.stored);
    ASSERT_EQ(setting.has_value(), c.parses);
    if (!c.parses)
        return;
    EXPECT_EQ(setting->value, c.value);
    EXPECT_EQ(setting->write, c.write);
    EXPECT_EQ(setting->shownText.has_value(), c.shown);
}

// An entry over the bound is written even if the clamped 8191 equals the stored 8191. Under the
// bound the position decides: "-5" at position 100 with 100 stored needs no write, while at
// position 50 it writes 50.
INSTANTIATE_TEST_SUITE_P(
    Rows, ActivatorResponseTest,
    ::testing::Values(ActivatorCase{"Unchanged", "100", 100, 100, true, 100, false, false},
                      ActivatorCase{"Changed", "200", 200, 100, true, 200, true, false},
                      ActivatorCase{"AboveBoundAlwaysWritten", "9000", 8191, 8191, true, 8191, true, true},
                      ActivatorCase{"BelowLowerUnchangedPosition", "-5", 100, 100, true, 100, false, false},
                      ActivatorCase{"BelowLowerOtherPosition", "-5", 50, 100, true, 50, true, false},
                      ActivatorCase{"Letters", "x", 100, 100, false, 0, false, false}),
    [](const ::testing::TestParamInfo<ActivatorCase> &info) { return std::string(info.param.name); });

struct SwitchPointCase {
    // Degrees or counts, depending on the flag that follows.
    qint32 entered;
    bool outputAsCount;
    bool reversed;
    qint32 count;
};

class RotarySwitchPointTest : public ::testing::TestWithParam<SwitchPointCase> {};

TEST_P(RotarySwitchPointTest, ConvertsDegreesAndMirrors)
{
    const SwitchPointCase &c = GetParam();
    EXPECT_EQ(IntegerSetter::rotarySwitchPointCount(c.entered, c.outputAsCount, c.reversed), c.count);
}

// A turn is 16384 counts, so 90 degrees is 90 * 16384 / 360 = 4096, and 359 degrees is 16338.49,
// giving 16338. Mirroring subtracts from 16384 after the conversion, so a mirrored 0 is 16384 and
// does not wrap to 0. Entries already in counts skip the conversion but are still mirrored: 4096
// becomes 12288.
INSTANTIATE_TEST_SUITE_P(Rows, RotarySwitchPointTest,
                         ::testing::Values(SwitchPointCase{90, false, false, 4096},
                                           SwitchPointCase{90, false, true, 0x3000},
                                           SwitchPointCase{359, false, false, 16338},
                                           SwitchPointCase{0, false, true, 16384},
                                           SwitchPointCase{4096, true, false, 4096},
                                           SwitchPointCase{4096, true, true, 12288}),
                         [](const auto &info) {
                             const SwitchPointCase &c = info.param;
                             // Builds names such as Degrees90Reversed from the inputs. Two rows
                             // with the same three inputs would clash, as test names must be
                             // unique in a suite.
                             return (c.outputAsCount ? "Count" : "Degrees") + std::to_string(c.entered)
                                 + (c.reversed ? "Reversed" : "");
                         });

TEST(OffsetFieldWireValue, AddsConfigOffsetForLinearSensorsOnly)
{
    EXPECT_EQ(IntegerSetter::offsetFieldWireValue(-10, false, 0), -10);
    EXPECT_EQ(IntegerSetter::offsetFieldWireValue(-10, false, 100), 90);
    // The same offset of 100 that turned -10 into 90 is ignored once the rotary flag is set.
    EXPECT_EQ(IntegerSetter::offsetFieldWireValue(-10, true, 100), -10);
}

} // namespace
