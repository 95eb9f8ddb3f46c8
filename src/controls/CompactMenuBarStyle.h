// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

class QMenuBar;

/// The menu bar's own style: items closer together and less padded than
/// the application style has them, so that seven menus fit a narrow
/// window. Everything else is the application style's.
///
/// A style sheet would say the same, but it turns the bar's style into a
/// style-sheet style, and the bar looks up its style for every event its
/// window receives (a repaint of the window 25 times a second among them).
class CompactMenuBarStyle : public QProxyStyle
{
    Q_OBJECT

public:
    /// Between two items.
    static constexpr int ItemSpacing = 1;
    /// Around an item's title, left and right, top and bottom.
    static constexpr int PaddingX = 4;
    static constexpr int PaddingY = 2;

    /// Gives bar this style, owned by the bar.
    static void apply(QMenuBar &bar);

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

private:
    explicit CompactMenuBarStyle(QStyle *base);
};
