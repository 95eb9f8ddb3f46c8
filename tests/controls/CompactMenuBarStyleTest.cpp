// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompactMenuBarStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shows a window with three menus under the compact style and measures the laid-out items. Each
// must be as wide as its title plus the padding on both sides, and start the set spacing after its
// neighbour. The style must stay on the bar and not reach the menus.
TEST(CompactMenuBarStyle, ItemsAreTheirTitlesPaddedAndOnePixelApart)
{
    QMainWindow window;
    window.resize(497, 120);
    QMenuBar *bar = window.menuBar();
    CompactMenuBarStyle::apply(*bar);
    const QStringList titles{QStringLiteral("&File"), QStringLiteral("&Sensor Options"), QStringLiteral("&Help")};
    for (const QString &title : titles)
        bar->addMenu(title);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QList<QAction *> items = bar->actions();
    ASSERT_EQ(items.size(), titles.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QRect item = bar->actionGeometry(items[i]);
        // TextShowMnemonic keeps the ampersand out of the measured width, as it is not drawn.
        const QSize title = bar->style()
                                ->itemTextRect(bar->fontMetrics(), QRect(), Qt::TextShowMnemonic, true, titles[i])
                                .size();
        EXPECT_EQ(item.width(), title.width() + 2 * CompactMenuBarStyle::PaddingX) << titles[i].toStdString();
        if (i > 0) {
            // QRect::right() is the last pixel inside the rectangle, hence the extra 1: an item
            // covering 0 to 39 has right() 39, and the next starts at 40 plus the spacing.
            EXPECT_EQ(item.left(), bar->actionGeometry(items[i - 1]).right() + 1 + CompactMenuBarStyle::ItemSpacing)
                << titles[i].toStdString();
        }
    }
    // The bar's own style, not the menus': they keep the application's.
    EXPECT_NE(bar->style(), QApplication::style());
    EXPECT_EQ(items.front()->menu()->style(), QApplication::style());
}

} // namespace
