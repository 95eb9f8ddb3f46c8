// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Checks that the noise offset depends on the moment, the sigma and the seed, and not on earlier
// queries. Time is divided into cycles of CycleMs with one offset each, and equal seeds repeat the
// same sequence. The spread tests then measure many cycles against the sigma that was set, and the
// last test covers sigmas outside the permitted range.
TEST(SimNoise, WithoutSigmaThereIsNoJitter)
{
    SimNoise noise;
    for (qint64 t = -20; t < 5000; t += 3)
        EXPECT_EQ(noise.offsetAt(t), 0) << t;
}

TEST(SimNoise, OneCycleGivesOneOffset)
{
    SimNoise noise;
    noise.setSigma(100.0);
    // Negative cycles catch division that truncates towards zero, which would separate the first
    // moment of such a cycle from the rest.
    for (qint64 cycle = -3; cycle < 50; ++cycle) {
        const qint64 start = cycle * SimNoise::CycleMs;
        for (qint64 t = start; t < start + SimNoise::CycleMs; ++t)
            EXPECT_EQ(noise.offsetAt(t), noise.offsetAt(start)) << t;
    }
}

TEST(SimNoise, SeedDecidesTheSequence)
{
    SimNoise a;
    SimNoise b;
    SimNoise c;
    for (SimNoise *n : {&a, &b, &c})
        n->setSigma(30.0);
    b.setSeed(a.seed());
    c.setSeed(a.seed() + 1);
    int differences = 0;
    for (qint64 t = 0; t < 1000; t += SimNoise::CycleMs) {
        EXPECT_EQ(a.offsetAt(t), b.offsetAt(t)) << t;
        differences += a.offsetAt(t) != c.offsetAt(t);
    }
    // Not each offset has to differ, since two sequences of whole numbers can coincide now and
    // then.
    EXPECT_GT(differences, 150);
}

struct SpreadCase {
    const char *label;
    double sigma;
    quint64 seed;
};

class SimNoiseSpread : public ::testing::TestWithParam<SpreadCase> {};

TEST_P(SimNoiseSpread, OffsetsHaveTheSetStandardDeviation)
{
    const SpreadCase &c = GetParam();
    SimNoise noise;
    noise.setSigma(c.sigma);
    noise.setSeed(c.seed);
    constexpr int Cycles = 20000;
    double sum = 0.0;
    double squares = 0.0;
    int largest = 0;
    for (int i = 0; i < Cycles; ++i) {
        const int offset = noise.offsetAt(qint64(i) * SimNoise::CycleMs);
        sum += offset;
        squares += double(offset) * offset;
        largest = std::max(largest, std::abs(offset));
    }
    const double mean = sum / Cycles;
    // The root of the mean square less the squared mean. For sigma 50 the result may be off by 2.3
    // and the mean by 3.
    const double deviation = std::sqrt(squares / Cycles - mean * mean);
    EXPECT_NEAR(mean, 0.0, 0.05 * c.sigma + 0.5);
    EXPECT_NEAR(deviation, c.sigma, 0.04 * c.sigma + 0.3);
    // The tail is cut off, so even the largest of 20000 offsets has a hard bound.
    EXPECT_LE(largest, int(std::lround(SimNoise::TailLimit * c.sigma)));
}

INSTANTIATE_TEST_SUITE_P(Sigmas, SimNoiseSpread, ::testing::Values(
    SpreadCase{"Small", 3.0, 1}, SpreadCase{"Typical", 50.0, 1}, SpreadCase{"TypicalOtherSeed", 50.0, 0xDEADBEEF},
    SpreadCase{"Large", 2000.0, 7}),
    [](const ::testing::TestParamInfo<SpreadCase> &info) { return std::string(info.param.label); });

TEST(SimNoise, SigmaIsHeldWithinItsLimits)
{
    SimNoise noise;
    noise.setSigma(-5.0);
    EXPECT_EQ(noise.sigma(), 0.0);
    // NaN fails each ordered comparison, so it can slip through a plain range clamp.
    noise.setSigma(std::nan(""));
    EXPECT_EQ(noise.sigma(), 0.0);
    noise.setSigma(1e12);
    EXPECT_EQ(noise.sigma(), SimNoise::MaxSigma);
    for (qint64 t = 0; t < 500; t += SimNoise::CycleMs)
        EXPECT_LE(std::abs(noise.offsetAt(t)), int(SimNoise::TailLimit * SimNoise::MaxSigma));
}

} // namespace
