// SPDX-License-Identifier: GPL-3.0-or-later
#include "VoltsText.h"

std::optional<double> VoltsText::parse(const QString &text)
{
    // A masked entry reports an unfilled position by leaving its character
    // out, so anything but exactly four characters is an incomplete entry.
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
