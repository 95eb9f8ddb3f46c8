// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

/// The application's style with narrower tab margins, so that six page tabs
/// fit the main window's fixed width while keeping their native look.
class CompactTabStyle : public QProxyStyle
{
    Q_OBJECT

public:
    static constexpr int TabHorizontalSpace = 10;

    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};
