// SPDX-License-Identifier: GPL-3.0-or-later
#include "LiveReadingReply.h"

#include "LineTrim.h"
#include "ReplyText.h"

#include <cmath>
#include <limits>
#include <optional>

#include <QScopeGuard>

namespace LiveReadingReply {

namespace {

constexpr qint32 WeakSignalSum = 100;
constexpr float PositionScale = 8192.0f;
constexpr double StrengthPerSquaredCount = 7.68e-6;

/// Truncation toward zero. Only readings far outside anything a sensor
/// sends (or a SystemOffset no reply can carry) leave the 32-bit range;
/// they stop at its ends instead of being undefined.
qint32 truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(value);
}

std::optional<qint32> field(QStringView reply, qsizetype first)
{
    return ReplyText::parseHex(ReplyText::positionsView(reply, first, first + 3));
}

void computePosition(LiveReading &r, const SensorFacts &facts)
{
    const qint64 d = qint64(r.CoilA) - r.CoilB + (qint64(facts.SystemOffset) - facts.NominalSystemOffset);
    // The sensor's own arithmetic is single precision: the difference and
    // the quotient are rounded to float, and so is the scaled position.
    const float q = static_cast<float>(d) / static_cast<float>(r.SignalSum);
    const float position = q * PositionScale;
    r.Position = truncated(position);
    // The square is taken exactly: a 32-bit product would wrap for the
    // large positions a nearly cancelled signal sum gives, and show a
    // strong activator as a weak or negative one.
    const double square = double(qint64(r.Position) * qint64(r.Position));
    r.Strength = truncated(square * StrengthPerSquaredCount + double(r.SignalSum));
}

} // namespace

LiveReading parse(QStringView text, const LiveReading &previous, const SensorFacts &facts, bool *positionSet)
{
    const QStringView reply = LineTrim::trimmedView(text);
    LiveReading r = previous;
    bool set = false;
    const auto done = qScopeGuard([&set, positionSet] {
        if (positionSet)
            *positionSet = set;
    });

    const auto raw = field(reply, 1);
    if (!raw)
        return r;
    r.RawPosition = *raw > 0x8000 ? *raw - 0x10000 : *raw;
    if (!facts.IsTwoCoil) {
        r.Position = r.RawPosition;
        set = true;
        return r;
    }

    struct Field {
        qsizetype first;
        qint32 LiveReading::*value;
    };
    static constexpr Field coilFields[] = {
        {6, &LiveReading::CoilA},
        {11, &LiveReading::CoilB},
        {16, &LiveReading::Baseline},
        {21, &LiveReading::TemperatureCode},
    };
    for (const Field &f : coilFields) {
        const auto value = field(reply, f.first);
        if (!value)
            return r;
        r.*(f.value) = *value;
    }
    r.SignalSum = r.CoilA + r.CoilB - r.Baseline;

    if (facts.IsProximity) {
        r.Position = r.CoilA;
        r.Strength = 0;
        set = true;
    } else if (r.SignalSum > WeakSignalSum) {
        computePosition(r, facts);
        set = true;
    } else {
        r.Strength = 0;
    }
    return r;
}

qint32 orientedPosition(qint32 parsed, bool rotaryReversed)
{
    constexpr qint32 FullTurn = 16384;
    return rotaryReversed ? qint32(quint32(FullTurn) - quint32(parsed)) : parsed;
}

} // namespace LiveReadingReply
