// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigReply.h"

#include "ReplyText.h"

#include <QStringList>
#include <array>

using namespace ReplyText;

namespace ConfigReply {

std::optional<QString> accept(const QString &delivered)
{
    // The size test must come first, since it keeps index 4 inside the text. The comma is sought
    // before trimming, so a leading control character moves it to index 5 and the reply is
    // refused.
    if (delivered.size() < 5 || delivered[4] != u',')
        return std::nullopt;
    return trimControls(delivered);
}

SensorConfig read(const QString &configText, const SensorConfig &previous, const SensorTypeFlags &type,
                  qint32 configOffset)
{
    SensorConfig config = previous;

    config.Mode.clear();
    if (const auto offset = parseHex(positions(configText, 1, 2)))
        config.SystemOffset = *offset;
    if (const auto mode = parseHex(positions(configText, 6, 7)))
        config.Mode.setByte(quint8(*mode));
    if (const auto filter = parseHex(positions(configText, 8, 9)))
        config.DataFilter = quint16(qMin(*filter, 3));

    struct Field {
        qint32 SensorConfig::*member;
        bool positional;
    };
    // The order here is the order of the fields in the reply, because the loop pairs them by
    // index; moving an entry would store a value in the wrong member. The second column marks the
    // values that lose configOffset on a linear sensor.
    static constexpr std::array<Field, 9> fields{{
        {&SensorConfig::Range, false},
        {&SensorConfig::Shift, true},
        {&SensorConfig::OutputOffset, true},
        {&SensorConfig::TopOutputLimit, true},
        {&SensorConfig::BottomOutputLimit, true},
        {&SensorConfig::ActivatorResponse, false},
        {&SensorConfig::DropoutLevel, false},
        {&SensorConfig::HighProximityLevel, true},
        {&SensorConfig::LowProximityLevel, true},
    }};

    // Empty parts are kept by the split, so an empty field holds its place and later values cannot
    // slide into the wrong member.
    const QStringList values = positionsFrom(configText, 11).split(u',');
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto value = qsizetype(i) < values.size() ? parseHex(values[qsizetype(i)]) : std::nullopt;
        if (!value)
            break;
        qint32 stored = *value;
        const bool switchPoint = fields[i].member == &SensorConfig::HighProximityLevel
                                 || fields[i].member == &SensorConfig::LowProximityLevel;
        // With configOffset 40, a linear Shift of "0064" (100) is stored as 60. On a reversed
        // rotary sensor a switch point of "1000" (4096) becomes 12288, while its other fields stay
        // as received. The subtraction runs in 64 bits so that it cannot overflow before
        // narrowing.
        if (!type.IsRotary && fields[i].positional)
            stored = static_cast<qint32>(qint64(stored) - configOffset);
        else if (type.IsRotary && type.RotaryReversed && switchPoint)
            stored = static_cast<qint32>(16384 - qint64(stored));
        config.*(fields[i].member) = stored;
    }
    return config;
}

} // namespace ConfigReply
