// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberFormat.h"

#include <QtGlobal>
#include <cmath>

namespace NumberFormat {

QString formatFixed(double value, int decimals)
{
    // QString::number always uses "." and no grouping, whatever the locale.
    QString text = QString::number(value, 'f', qMax(decimals, 0));
    // A small negative can round to zero and keep its sign: -0.001 with two decimals gives
    // "-0.00". The sign goes only if zeros and the point are all that follow it, so "-inf" keeps
    // its sign.
    if (text.startsWith(u'-')) {
        bool allZero = true;
        for (qsizetype i = 1; i < text.size() && allZero; ++i)
            allZero = text[i] == u'0' || text[i] == u'.';
        if (allZero)
            text.remove(0, 1);
    }
    return text;
}

QString counted(qint64 count, QStringView one, QStringView many)
{
    QString text = QString::number(count);
    text += QLatin1Char(' ');
    text += count == 1 ? one : many;
    return text;
}

QString formatGrouped(double value, int decimals)
{
    QString text = formatFixed(value, decimals);
    const qsizetype digitsBegin = text.startsWith(u'-') ? 1 : 0;
    qsizetype point = text.indexOf(u'.');
    if (point < 0)
        point = text.size();
    // Works from right to left so that an inserted comma leaves the positions still to visit
    // unchanged: 1234567.89 gets commas at 4, then at 1. Stopping above digitsBegin prevents
    // "-,123".
    for (qsizetype i = point - 3; i > digitsBegin; i -= 3)
        text.insert(i, u',');
    return text;
}

QString formatVolts(double volts)
{
    const double magnitude = std::fabs(volts);
    if (!std::isfinite(volts) || magnitude >= 10000)
        return QString::number(volts, 'E', 3);

    // Four significant digits leave fewer than two decimals once the value
    // has three or four whole digits; the missing decimals show as zeros.
    const int wholeDigits = magnitude < 1 ? 0 : int(QString::number(std::trunc(magnitude), 'f', 0).size());
    // 123.456 has three whole digits, so one decimal: "123.5", then a padding zero. 1234.6 gets
    // none: "1235", then the point and two zeros.
    const int decimals = qBound(0, 4 - wholeDigits, 2);
    QString text = formatFixed(volts, decimals);
    if (decimals == 0)
        text += u'.';
    text += QString(2 - decimals, u'0');
    return text;
}

int percentOfCount(qint32 count)
{
    // Going through quint32 makes -1 count as 4294967295; even that scales to about 419430400,
    // which fits an int. A count of 518 gives 50.59, so 51.
    return int(double(quint32(count)) * 0.09765625 + 0.5);
}

QString voltsOfCount(qint32 count, double voltsPerCount)
{
    return formatVolts(voltsPerCount * double(quint32(count)));
}

} // namespace NumberFormat
