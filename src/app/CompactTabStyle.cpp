// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompactTabStyle.h"

// Answers the horizontal tab space with a fixed value and leaves other metrics to the base style.
int CompactTabStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_TabBarTabHSpace)
        return TabHorizontalSpace;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
