// SPDX-License-Identifier: GPL-3.0-or-later
#include "VoltsText.h"

std::optional<double> VoltsText::parse(const QString &text)
{
    // Exactly a digit, the point and two digits: a masked entry shown with
    // an unfilled position ("4._5", "4.2_") is incomplete, and so is its
    // text() with the position left out ("4.5").
    if (text.size() != 4 || text.at(1) != QLatin1Char('.'))
        return std::nullopt;
    for (const int i : {0, 2, 3}) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const double volts = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return volts;
}

QString VoltsText::format(double volts)
{
    return QString::number(volts, 'f', 2);
}
