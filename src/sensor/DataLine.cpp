// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataLine.h"

#include "LineTrim.h"
#include "ReplyText.h"

namespace {

// Starts from a fresh DataLine, so a first value that had already converted is dropped when the
// second field fails.
DataLine failed(const QString &offending)
{
    DataLine line;
    line.offendingText = offending;
    return line;
}

} // namespace

QString DataLine::errorText() const
{
    // Tests presence, not emptiness: an empty field still reports '' as invalid.
    if (!offendingText)
        return QString();
    return QStringLiteral("'%1' is not a valid integer value").arg(*offendingText);
}

DataLine parseDataLine(QStringView packet)
{
    const QString line = LineTrim::trimmed(packet);
    const qsizetype comma = line.indexOf(u',');
    if (comma < 0)
        return failed(line);

    const QString first = line.left(comma);
    const auto value = ReplyText::parseDecimal(first);
    if (!value)
        return failed(first);

    // Counting from 1 the comma is at m = comma + 1; the field is m+2..m+5.
    const QString second = ReplyText::positions(line, comma + 3, comma + 6);
    // In "512,+0034" comma is 3, so positions 6 to 9 give "0034" and the "+" is skipped.
    const auto secondValue = ReplyText::parseDecimal(second);
    if (!secondValue)
        return failed(second);

    DataLine result;
    result.DataValue = *value;
    result.secondValue = *secondValue;
    return result;
}

qint32 rotaryDataValue(qint32 dataValue)
{
    // For example, -5 gives 0 and 1030 gives 1023.
    return qBound(0, dataValue, RotaryDataMaximum);
}
