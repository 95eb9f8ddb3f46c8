// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigFields.h"

#include "CommandProtocol.h"
#include "ReplyText.h"

#include <array>

namespace ConfigFields {

namespace {

// Cuts a configuration reply into its ten fixed-width fields and decides whether the text can be
// written back. Each access goes through fieldStart: text takes the four characters found there
// and value parses them. problem tests the length before anything else, because its later steps
// index into the text without a bounds test of their own. The names stand in field order, since
// the index alone selects them.
constexpr std::array<const char *, Count> Names{
    "ModeFlags",     "Range",          "Shift",        "OutputOffset",       "TopOutputLimit",
    "BottomOutputLimit", "ActivatorResponse", "DropoutLevel", "HighProximityLevel", "LowProximityLevel",
};

qsizetype fieldStart(int index)
{
    // Positions count from 1 and a field takes four digits and a comma, so field 0 starts at 6 and
    // field 9 at 51, ending at 54, the reply's length.
    return 6 + 5 * qsizetype(index);
}

bool isHexDigits(QStringView text)
{
    // An empty text passes, so the length has to be settled by the caller.
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

} // namespace

char letter(int index)
{
    return index >= 0 && index < Count ? CommandProtocol::ParameterLetters[index] : '\0';
}

QString name(int index)
{
    return index >= 0 && index < Count ? QString::fromLatin1(Names[size_t(index)]) : QString();
}

QString text(const QString &configText, int index)
{
    return ReplyText::positions(configText, fieldStart(index), fieldStart(index) + 3);
}

std::optional<quint16> value(const QString &configText, int index)
{
    const QString digits = text(configText, index);
    // A field cut short has no value at all; otherwise "0A" would be read as 10.
    if (digits.size() != 4)
        return std::nullopt;
    const auto v = ReplyText::parseHex(digits);
    return v ? std::optional<quint16>(quint16(*v)) : std::nullopt;
}

std::optional<QString> problem(const QString &configText)
{
    if (configText.size() != ReplyLength)
        return QStringLiteral("the configuration reply has %1 characters instead of %2")
            .arg(configText.size())
            .arg(ReplyLength);
    // Only the first two characters are tested here; the two between them and the first comma are
    // not examined.
    if (!isHexDigits(QStringView(configText).first(2)))
        return QStringLiteral("the calibration factor \"%1\" is not two hexadecimal digits")
            .arg(configText.first(2));
    for (int i = 0; i < Count; ++i) {
        const qsizetype comma = fieldStart(i) - 1; // 1-based position before the field
        // For field 0 the comma is at position 5, which is index 4 in the string.
        if (configText[comma - 1] != u',')
            return QStringLiteral("no comma at position %1 of the configuration reply").arg(comma);
        const QString field = text(configText, i);
        if (!isHexDigits(field))
            return QStringLiteral("%1 \"%2\" is not four hexadecimal digits").arg(name(i), field);
    }
    // By now the field is known to be four hexadecimal digits, so both characters exist. From
    // "0A02" the filter is "02"; "04" and "10" are refused.
    const QString filter = text(configText, 0).mid(2);
    if (filter[0] != u'0' || filter[1] < u'0' || filter[1] > u'3')
        return QStringLiteral("DataFilter \"%1\" is out of range (00 to 03)").arg(filter);
    return std::nullopt;
}

QList<int> differing(const QString &a, const QString &b)
{
    QList<int> fields;
    for (int i = 0; i < Count; ++i) {
        // Compares optionals, so two unreadable fields count as equal and a readable one differs
        // from an unreadable one. This is why both texts must be writable.
        if (value(a, i) != value(b, i))
            fields << i;
    }
    return fields;
}

} // namespace ConfigFields
