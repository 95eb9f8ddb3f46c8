// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandProtocol.h"

namespace CommandProtocol {

namespace {

// Composes the sensor's command strings and decodes hexadecimal text. The builders share two
// helpers, one turning a nibble into an upper-case digit and one writing a fixed-width number with
// it. No state is kept between calls, so they may be used in any order.
QChar hexDigit(unsigned value)
{
    return QLatin1Char("0123456789ABCDEF"[value & 0xF]);
}

QString hex(unsigned value, int digits)
{
    QString out(digits, QLatin1Char('0'));
    // Fills from the right, so unused places keep their '0' and bits beyond the width are dropped:
    // 0x1234 in two digits gives "34".
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[i] = hexDigit(value);
    return out;
}

constexpr qsizetype ConfigFieldStart = 5; // 0-based index of character 6
constexpr qsizetype ConfigFieldStride = 5;
constexpr qsizetype ConfigFieldWidth = 4;

} // namespace

QString calCommand(char letter, qint32 value)
{
    return QStringLiteral("Cal") + QLatin1Char(letter) + hex(quint32(value) & 0xFFFF, 4);
}

QString modeByteCommand(quint8 modeByte, quint16 dataFilter)
{
    return QStringLiteral("Cal#") + hexDigit(modeByte >> 4) + hexDigit(modeByte)
        + QLatin1Char('0') + hexDigit(dataFilter);
}

QStringList configTextCommands(const QString &configText)
{
    // With ten fields this is 5 + 5*9 + 4 = 54 characters, the end of the last field.
    const qsizetype needed = ConfigFieldStart + ConfigFieldStride * (ParameterCount - 1) + ConfigFieldWidth;
    if (configText.size() < needed)
        return {};
    QStringList commands;
    for (int i = 0; i < ParameterCount; ++i) {
        commands << QStringLiteral("Cal") + QLatin1Char(ParameterLetters[i])
                + configText.mid(ConfigFieldStart + ConfigFieldStride * i, ConfigFieldWidth);
    }
    return commands;
}

std::optional<QString> piggyCommand(int factor)
{
    // Checked here because hex() would silently cut 256 down to "00".
    if (factor < 0 || factor > 0xFF)
        return std::nullopt;
    return QStringLiteral("Piggy#") + hex(unsigned(factor), 2) + QStringLiteral("04");
}

bool isTerminalCommandSendable(const QString &text)
{
    return text.size() == 1 || text.size() == 8 || text.startsWith(QStringLiteral("Piggy"));
}

std::optional<qint32> hexValue(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    quint32 value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        unsigned d = 0;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        else if (u >= u'a' && u <= u'f')
            d = u - u'a' + 10;
        else
            return std::nullopt;
        value = (value << 4) | d;
    }
    // Only eight digits can turn negative: "FFFFFFFF" gives -1, but "FFFF" gives 65535.
    return qint32(value);
}

} // namespace CommandProtocol
