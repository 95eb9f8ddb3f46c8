// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimNoise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

/// A well-mixed 64-bit value for each input; consecutive inputs give
/// unrelated outputs, which is what lets a cycle number stand in for state.
quint64 mix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

/// The top 53 bits as a fraction in [0, 1).
double unit(quint64 bits)
{
    return double(bits >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace

int SimNoise::offsetAt(qint64 nowMs) const
{
    if (m_sigma <= 0.0)
        return 0;
    // Floor division, so the cycles before time 0 are as long as the others.
    const qint64 cycle = nowMs >= 0 ? nowMs / CycleMs : -((-nowMs + CycleMs - 1) / CycleMs);
    const quint64 first = mix(m_seed ^ mix(quint64(cycle)));
    const quint64 second = mix(first);
    // Box-Muller; 1 - u keeps the logarithm's argument above zero.
    const double radius = std::sqrt(-2.0 * std::log(1.0 - unit(first)));
    const double z = radius * std::cos(2.0 * std::numbers::pi * unit(second));
    return int(std::lround(std::clamp(z, -TailLimit, TailLimit) * m_sigma));
}
