// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorValue.h"

#include <gtest/gtest.h>

namespace {

// Checks that colours stored as integers convert to QColor and back without loss. Each ColorCase
// row is run in both directions, so an error in either conversion shows even if the other one
// would cancel it out.
struct ColorCase {
    const char *label;
    int value;
    QColor color;
};

class ColorValueConversion : public ::testing::TestWithParam<ColorCase>
{
};

TEST_P(ColorValueConversion, RedLivesInTheLowestByte)
{
    const ColorCase &c = GetParam();
    EXPECT_EQ(ColorValue::toQColor(c.value), c.color);
    EXPECT_EQ(ColorValue::fromQColor(c.color), c.value);
}

// Green 32768 is 128 * 256, the second byte. Mixed has three different bytes, so swapping any two
// is noticed: 0x56 is red, 0x34 green and 0x12 blue.
INSTANTIATE_TEST_SUITE_P(NamedColours, ColorValueConversion,
                         ::testing::Values(ColorCase{"Red", 255, QColor(255, 0, 0)},
                                           ColorCase{"Green", 32768, QColor(0, 128, 0)},
                                           ColorCase{"Yellow", 65535, QColor(255, 255, 0)},
                                           ColorCase{"Blue", 16711680, QColor(0, 0, 255)},
                                           ColorCase{"Gray", ColorValue::Gray, QColor(128, 128, 128)},
                                           ColorCase{"Silver", ColorValue::Silver, QColor(192, 192, 192)},
                                           ColorCase{"White", 16777215, QColor(255, 255, 255)},
                                           ColorCase{"Mixed", 0x123456, QColor(0x56, 0x34, 0x12)}),
                         [](const auto &info) { return std::string(info.param.label); });

} // namespace
