// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigReadout.h"
#include "RotaryCalcs.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Limits reversed far enough that the span in degrees, 2^28 × 360 at a
// range of 4 counts, wraps to exactly the most negative 32-bit value. Its
// negation must wrap as well instead of overflowing.
constexpr quint32 farBottom = 0x10000000;
constexpr qint32 mostNegative = std::numeric_limits<qint32>::min();

TEST(RotaryCalcsWrap, ReversedSpanAtTheEndOfTheRangeWraps)
{
    const RotaryCalcs::Degrees d = RotaryCalcs::CountsToDegrees(4, 0, 0, 0, farBottom);
    EXPECT_EQ(d.span, mostNegative);
}

TEST(RotaryCalcsWrap, ConfigurationReadoutOfSuchLimitsShowsTheWrappedSpan)
{
    SensorConfig config;
    config.Range = 4;
    config.TopOutputLimit = 0;
    config.BottomOutputLimit = qint32(farBottom);
    const ConfigReadout readout = makeConfigReadout(config, SensorTypeFlags{true, false, false, 32}, false, 0.005);
    EXPECT_EQ(readout.range.text, QString::number(mostNegative));
}

} // namespace
