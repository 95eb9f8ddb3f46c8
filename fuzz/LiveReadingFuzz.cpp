// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds any bytes as a live-reading reply for every kind of sensor,
// including offsets no configuration reply could carry.
#include "FuzzCheck.h"
#include "LineTrim.h"
#include "LiveReadingReply.h"

#include <QByteArrayView>
#include <QHashFunctions>

#include <iterator>
#include <limits>
#include <utility>

namespace {

using Facts = LiveReadingReply::SensorFacts;

constexpr qint32 Min32 = std::numeric_limits<qint32>::min();
constexpr qint32 Max32 = std::numeric_limits<qint32>::max();

// Defaults, a distinct value for each field so that mixed-up fields show, and the extremes of the
// type.
const LiveReading previousReadings[] = {
    {},
    {-11, 12, 13, 14, 15, 16, -17, 18},
    {Min32, Max32, Min32, Max32, Min32, Max32, Min32, Max32},
};

bool inHexField(qint32 v)
{
    return v >= 0 && v <= 0xFFFF;
}

void check(const QString &text, const LiveReading &before, const Facts &facts)
{
    const LiveReading r = LiveReadingReply::parse(text, before, facts);
    // Trimming the text beforehand must make no difference to the result.
    FUZZ_CHECK(LiveReadingReply::parse(LineTrim::trimmed(text), before, facts) == r);
    // Either nothing was taken from the text or it repeated the old values; both leave nothing
    // more to compare.
    if (r == before)
        return;
    // A reading that changed at all must not keep an out-of-range RawPosition from before.
    FUZZ_CHECK(r.RawPosition >= -32767 && r.RawPosition <= 32768);
    // Without two coils only the position may change, and the offset must not enter into it.
    if (!facts.IsTwoCoil) {
        LiveReading expected = before;
        expected.RawPosition = r.RawPosition;
        expected.Position = r.RawPosition;
        FUZZ_CHECK(r == expected);
        return;
    }
    // Unchanged fields are skipped, since the previous reading may hold values outside the hex
    // range, such as -11 or Min32.
    for (qint32 LiveReading::*field :
         {&LiveReading::CoilA, &LiveReading::CoilB, &LiveReading::Baseline, &LiveReading::TemperatureCode}) {
        if (r.*field != before.*field)
            FUZZ_CHECK(inHexField(r.*field));
    }
    if (r.SignalSum != before.SignalSum)
        FUZZ_CHECK(r.SignalSum == r.CoilA + r.CoilB - r.Baseline);
    // For a proximity sensor, a new TemperatureCode must come with Position taken from CoilA and
    // no Strength.
    if (facts.IsProximity && r.TemperatureCode != before.TemperatureCode)
        FUZZ_CHECK(r.Position == r.CoilA && r.Strength == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The previous values and the offsets are chosen by a hash of the
    // input: mutations reach every combination, each input pays for one.
    static const std::pair<qint32, qint32> offsets[] = {{32, 32}, {0, 128}, {255, 32}, {Min32, 128}, {Max32, 32}};
    // A choice of 14 takes previous reading 14 % 3 = 2 and offset pair (14 / 4) % 5 = 3, which is
    // {Min32, 128}.
    const size_t choice = qHash(QByteArrayView(data, qsizetype(size)));
    const LiveReading &before = previousReadings[choice % std::size(previousReadings)];
    const auto &[offset, nominal] = offsets[(choice / 4) % std::size(offsets)];

    const QString text = latin1Text(data, size);
    for (const bool twoCoil : {false, true}) {
        for (const bool proximity : {false, true})
            check(text, before, Facts{twoCoil, proximity, offset, nominal});
    }
    return 0;
}
