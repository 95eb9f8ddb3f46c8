// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>

namespace {

// Pins down the main window's fixed layout: menus, pages, client area and status bar. Each test
// makes its own window with the default settings and needs no sensor. The menus are flattened into
// text lines and compared as one list, while the other tests look widgets up by object name or
// index. Checks that depend on geometry show the window first, since sizes are settled only then.
class MainWindowLayout : public MainWindowFixture {};

/// One line per item: caption, objectName and state flags; "-" is a separator.
QStringList describeMenus(QMenuBar *bar)
{
    QStringList lines;
    // Every entry on the bar must have a menu, as top->menu() is used without a null check.
    for (QAction *top : bar->actions()) {
        lines << QStringLiteral("%1 %2").arg(top->text(), top->objectName());
        for (QAction *a : top->menu()->actions()) {
            // A separator has no caption or state worth listing, so it gets a bare line and skips
            // the flags.
            if (a->isSeparator()) {
                lines << QStringLiteral("  -");
                continue;
            }
            // Flags are added in a fixed order: hidden, disabled, then the tick. An enabled,
            // visible, plain item has none and its line ends with the object name; a disabled,
            // unticked, checkable one reads "  &Output as count Outputascount1 disabled tickable".
            QString flags;
            if (!a->isVisible())
                flags += QStringLiteral(" hidden");
            if (!a->isEnabled())
                flags += QStringLiteral(" disabled");
            if (a->isCheckable())
                flags += a->isChecked() ? QStringLiteral(" ticked") : QStringLiteral(" tickable");
            lines << QStringLiteral("  %1 %2%3").arg(a->text(), a->objectName(), flags);
        }
    }
    return lines;
}

TEST_F(MainWindowLayout, MenuHasEveryItemInOrderWithItsInitialState)
{
    makeWindow(Defaults);
    const QStringList expected{
        "&File File1",
        "  &Save Configuration... SaveConfiguration1",
        "  &Load Configuration... LoadConfiguration1 disabled",
        "  Sensor &History... SensorHistory",
        "  &Record Readings... RecordReadings tickable",
        "  -",
        "  E&xit Exit1",
        "&Sensor Options SensorOptions1",
        "  &Detect Sensor DetectSensor1",
        "  &Restore RestoreSettings disabled",
        "  &Allow changes AllowChanges tickable",
        "&Output Options OutputOptions1",
        "  &Analog AnalogNormal1 tickable",
        "  PWM &250Hz PWM250Hz1 tickable",
        "  PWM &1kHz PWM1kHz1 tickable",
        "  -",
        "  &Vee Vee1 tickable",
        "  -",
        "  &Reverse Reverse1 tickable",
        "  -",
        "  &Sticky Position StickyPosition1 tickable",
        "  -",
        "  &Output as count Outputascount1 disabled tickable",
        "S&witch Options SwitchOptions1",
        "  Default &Open Default11 tickable",
        "  Default &Closed Default01 tickable",
        "  -",
        "  &Sticky Switch StickySwitch1 tickable",
        "  -",
        "  &Reverse ReverseSwitch1 tickable",
        "&Comms Comms1",
        "  &Setup Setup1",
        "  &Reconnect automatically ReconnectAutomatically ticked",
        "E&xtended Extended1",
        "  Program Program1 disabled",
        "&Help Help1",
        "  &Contents Contents1 disabled",
        "  &User Guide UserGuide1",
        "  &About About1",
    };
    // Comparing whole lists makes an added, missing, renamed or moved item fail, as well as a
    // changed initial state.
    EXPECT_EQ(describeMenus(window().menuBar()), expected);
    // Every menu title fits on the bar of the fixed-width window.
    window().show();
    // The bar has to be laid out before its items have positions, hence the show above. An item
    // without room can have an empty rectangle, so emptiness is tested apart from lying inside the
    // bar.
    for (QAction *top : window().menuBar()->actions()) {
        const QRect item = window().menuBar()->actionGeometry(top);
        EXPECT_TRUE(!item.isEmpty() && window().menuBar()->rect().contains(item)) << top->text().toStdString();
    }
    // This is the fixture's item(), which looks an action up by name; the rectangle called item
    // ended with the loop.
    EXPECT_EQ(item("Vee1").text(), QStringLiteral("&Vee"));
}

TEST_F(MainWindowLayout, PagesInOrderWithProductionHidden)
{
    makeWindow(Defaults);
    const std::pair<QString, QString> expected[] = {
        {"TabSheet6", "Graph Display"}, {"TabAutoSet", "Auto Setup"}, {"TabHealth", "Health Check"},
        {"TabSheet4", "Manual Setup"},  {"TabSheet5", "Terminal"},    {"TabSheet9", "Production"},
    };
    QTabWidget &tabs = window().pageControl();
    EXPECT_EQ(tabs.objectName(), QStringLiteral("PageControl1"));
    ASSERT_EQ(tabs.count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tabs.widget(i)->objectName(), expected[i].first);
        EXPECT_EQ(tabs.tabText(i), expected[i].second);
        // The Production page, index 5, is hidden but not removed, so it still counts among the
        // six and keeps its place.
        EXPECT_EQ(tabs.isTabVisible(i), i != 5) << i;
    }
    EXPECT_EQ(window().activePage()->objectName(), QStringLiteral("TabSheet6"));
}

TEST_F(MainWindowLayout, FixedClientAreaAndDesignCaption)
{
    makeWindow(Defaults);
    window().show();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("VerroLink"));
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    EXPECT_EQ(window().minimumSize(), window().maximumSize());
    EXPECT_EQ(window().width(), TFrmMain::ClientWidth);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height. A bar
    // 25 high at the top has bottom 24, so the client area is the height less 24 less 1, which is
    // the height less 25.
    const int client = window().height() - window().menuBar()->geometry().bottom() - 1;
    EXPECT_EQ(client, TFrmMain::ClientHeight);
    // The central widget and the status bar must fill the client area between them, with no gap or
    // overlap.
    EXPECT_EQ(window().centralWidget()->height() + window().statusBar()->height(), TFrmMain::ClientHeight);
    EXPECT_FALSE(window().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window().windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(MainWindowLayout, StatusBarPanels)
{
    makeWindow(Defaults);
    window().show();
    EXPECT_EQ(window().statusBar()->objectName(), QStringLiteral("StatusBar1"));
    // Gives null for a panel that does not exist, so all three are asserted before their widths
    // are read.
    const auto panel = [this](int i) {
        return window().findChild<QLabel *>(QStringLiteral("StatusPanel%1").arg(i));
    };
    ASSERT_TRUE(panel(0) && panel(1) && panel(2));
    EXPECT_EQ(panel(0)->width(), 130);
    EXPECT_EQ(panel(1)->width(), 270);
    EXPECT_GE(panel(2)->width(), 40);
    EXPECT_EQ(window().statusPanelText(0), QString());
    EXPECT_EQ(window().statusPanelText(1), QString());
    EXPECT_EQ(window().statusPanelText(2), QStringLiteral("Read Only Mode"));
    // The longest texts of the fixed panels fit them.
    for (const auto &[index, text] : {std::pair{0, QStringLiteral(" COM12 8 None 1 19200")},
                                      std::pair{2, QStringLiteral("Read Only Mode")}}) {
        QLabel *label = panel(index);
        // The text is measured in the label's own font, with its indent added, against the
        // contents rectangle, which leaves out frame and margins.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(text) + label->indent(), label->contentsRect().width())
            << text.toStdString();
    }
    // Written through the window and read from the label itself, which shows that index 1 reaches
    // the widget named StatusPanel1.
    window().setStatusPanelText(1, QStringLiteral("message"));
    EXPECT_EQ(panel(1)->text(), QStringLiteral("message"));
}

} // namespace
