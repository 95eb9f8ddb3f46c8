// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompactMenuBarStyle.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOption>

// Gives a menu bar its own item spacing and padding and leaves everything else to the wrapped
// style. apply() installs a separate instance on one bar, so other widgets keep the application's
// style. sizeFromContents() adds the padding around an item and drawControl() takes the same
// amount off before drawing, so the two must change together.
CompactMenuBarStyle::CompactMenuBarStyle(QStyle *base)
    : QProxyStyle(base)
{
}

void CompactMenuBarStyle::apply(QMenuBar &bar)
{
    // A base of its own, of the application's kind: the proxy owns its base.
    auto *style = new CompactMenuBarStyle(QStyleFactory::create(QApplication::style()->name()));
    // A widget does not take ownership of its style; as a child, the style is deleted with the
    // bar.
    style->setParent(&bar);
    bar.setStyle(style);
}

int CompactMenuBarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_MenuBarItemSpacing)
        return ItemSpacing;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize CompactMenuBarStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                                            const QWidget *widget) const
{
    // The base style is not consulted, so its own item margins are not added.
    if (type == CT_MenuBarItem)
        return contents.grownBy(QMargins(PaddingX, PaddingY, PaddingX, PaddingY));
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

void CompactMenuBarStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const
{
    if (element == CE_MenuBarItem) {
        // The application style draws the item inside its padding.
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            // The option is const, so a copy carries the smaller rectangle.
            QStyleOptionMenuItem inside(*item);
            inside.rect = item->rect.marginsRemoved(QMargins(PaddingX, PaddingY, PaddingX, PaddingY));
            QProxyStyle::drawControl(element, &inside, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
