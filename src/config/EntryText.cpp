// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryText.h"

#include "NumberFormat.h"

#include <cmath>
#include <limits>

namespace EntryText {

namespace {

bool allDigits(QStringView text)
{
    // An empty text is refused so that a lone sign does not count as a number.
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        // Compares with the ASCII digits, so digits of other scripts are refused.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

std::optional<qint32> parseDecimalInteger(const QString &text)
{
    const QString trimmed = text.trimmed();
    QStringView digits(trimmed);
    // Strips one sign only: "--5" leaves "-5", which fails the digit test.
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
        digits = digits.mid(1);
    if (!allDigits(digits))
        return std::nullopt;
    bool ok = false;
    // The digit test does not limit the length; toInt rejects what exceeds 32 bits, such as
    // 2147483648.
    const qint32 value = trimmed.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

qint32 nearest(double value)
{
    // Entries are bounded far below these limits; the clamp only keeps a
    // pathological sensor model from producing undefined conversions.
    const double shifted = value + 0.5;
    // Written as a negated comparison so that NaN, for which every ordering is false, also ends
    // here instead of reaching the cast.
    if (!(shifted > std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (!(shifted < std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return static_cast<qint32>(shifted);
}

qint32 voltsToCounts(double volts, double voltsPerCount)
{
    return nearest(volts / voltsPerCount);
}

qint32 percentToCounts(int percent)
{
    // For example, 33 gives 337.92, then 338.42 with the half added, and so 338 counts.
    return nearest(percent * 10.24);
}

QString percentText(qint32 counts)
{
    return QString::number(NumberFormat::percentOfCount(counts));
}

bool differsFromInteger(const QString &text, qint32 stored)
{
    // Compares text, not numbers: "05" or "+5" differs from a stored 5.
    return text != QString::number(stored);
}

bool differsFromVolts(const QString &text, qint32 storedCounts, double voltsPerCount)
{
    return text != NumberFormat::voltsOfCount(storedCounts, voltsPerCount);
}

bool differsFromPercent(const QString &text, qint32 storedCounts)
{
    return text != percentText(storedCounts);
}

} // namespace EntryText
