// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindSamples.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the sample rings through their setters and through pairs of addSample and advance, then
// reads back sizes, gusts and extremes. Each addSample stores at the current position and advance
// moves on, so the two go together. One table covers how sizes are limited; two further tests
// cover the link between window and gust count, and the gust extremes before and after the window
// fills.
struct ClampCase {
    const char *label;
    int window;
    int gust;
    int expectedWindow;
    int expectedGust;
};

class WindSamplesClamp : public ::testing::TestWithParam<ClampCase>
{
};

// Sizes outside the rings would index past them or divide by zero.
TEST_P(WindSamplesClamp, HoldsSizesWithinTheRings)
{
    const ClampCase &c = GetParam();
    auto samples = std::make_unique<WindSamples>();
    // The window is set first because the gust count is held to the window in force: 11 against a
    // window of 10 becomes 10.
    samples->setWindowSize(c.window);
    samples->setGustSamples(c.gust);
    EXPECT_EQ(samples->windowSize(), c.expectedWindow);
    EXPECT_EQ(samples->gustSamples(), c.expectedGust);
    // Three samples more than the window holds carry the position past the end and round again,
    // 6003 of them for the largest case.
    for (int i = 0; i < c.expectedWindow + 3; ++i)
        samples->addSample(i % 360, i), samples->advance();
    EXPECT_TRUE(samples->windowFull());
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindSamplesClamp,
                         ::testing::Values(ClampCase{"InRange", 4, 2, 4, 2},
                                           ClampCase{"WindowZero", 0, 1, 1, 1},
                                           ClampCase{"WindowNegative", -7, 1, 1, 1},
                                           ClampCase{"WindowAboveTheRings", 7000, 3, 6000, 3},
                                           ClampCase{"GustZero", 10, 0, 10, 1},
                                           ClampCase{"GustAboveTheWindow", 10, 11, 10, 10}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(WindSamples, NarrowerWindowBringsTheGustCountDown)
{
    auto samples = std::make_unique<WindSamples>();
    samples->setWindowSize(10);
    samples->setGustSamples(8);
    samples->setWindowSize(5);
    EXPECT_EQ(samples->gustSamples(), 5);
}

TEST(WindSamples, MinimumGustLeavesOutTheEarlyRingUntilFull)
{
    auto samples = std::make_unique<WindSamples>();
    samples->setWindowSize(4);
    samples->setGustSamples(1);
    for (int m : {10, 20, 30, 40}) {
        samples->addSample(0, m);
        samples->advance();
    }
    // Gusts are the sample before each: 0 (the empty ring), 10, 20, 30.
    // Until the window is full, positions up to G count for the maximum only.
    EXPECT_EQ(samples->maxGust(), 30);
    // With a gust count of 1, positions 0 and 1 (gusts 0 and 10) are left out, so the minimum is
    // that of 20 and 30.
    EXPECT_EQ(samples->minGust(), 20);
    EXPECT_TRUE(samples->windowFull());
    // The fifth sample takes the place of the oldest. Its gust 40 replaces the 0, leaving 40, 10,
    // 20 and 30, now counted in full for the minimum too.
    samples->addSample(0, 50);
    samples->advance();
    EXPECT_EQ(samples->latestGust(), 40);
    EXPECT_EQ(samples->latestMagnitude(), 50);
    EXPECT_EQ(samples->minGust(), 10);
    EXPECT_EQ(samples->maxGust(), 40);
}

} // namespace
