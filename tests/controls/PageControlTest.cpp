// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageControl.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace {

/// Six pages as the main window has them, the last one hidden.
class PageControlTest : public ::testing::Test
{
protected:
    // The sixth page is hidden only after it was added, so it keeps its slot in m_pages and the
    // reachable pages are 0 to 4. No page is activated here: the tests that start without
    // setActivePage rely on page 0 being the active one.
    PageControlTest()
    {
        for (int i = 0; i < 6; ++i) {
            m_pages[i] = new QLabel(QStringLiteral("page %1").arg(i));
            m_control.addPage(m_pages[i], QStringLiteral("Tab %1").arg(i));
        }
        m_control.setPageVisible(m_pages[5], false);
        m_control.resize(600, 300);
        m_control.show();
    }

    // Comparing this number with a position in m_pages works because the constructor adds the
    // pages in array order.
    int activeIndex() const { return m_control.indexOf(m_control.activePage()); }

    PageControl m_control;
    // Plain pointers for addressing the pages; the array does not delete them.
    std::array<QWidget *, 6> m_pages{};
};

// One key press and the page it must lead to. A row with expected equal to from says that the key
// must do nothing and that no change may be announced.
struct KeyCase {
    const char *label;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int from;
    int expected;
};

// PageControlTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface instead of TestWithParam, which would bring in a second Test base.
class PageControlKeys : public PageControlTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PageControlKeys, NeverLandOnAHiddenPage)
{
    const KeyCase &c = GetParam();
    // For the rows that start at 0 the page is active already, so setActivePage must also report
    // success when there is nothing to change.
    ASSERT_TRUE(m_control.setActivePage(m_pages[c.from]));
    // The spy is created after the starting page is set, otherwise that change would be counted
    // too.
    QSignalSpy changes(&m_control, &PageControl::activePageChanged);
    // The key goes to the page and not to the control, as when the focus is inside the page, so
    // the control has to catch it on its way up from the child.
    QTest::keyClick(m_pages[c.from], c.key, c.modifiers);
    EXPECT_EQ(activeIndex(), c.expected);
    // Exactly one signal is allowed for a move: going from 4 to 0 must not announce the hidden
    // page 5 as a stop in between.
    ASSERT_EQ(changes.count(), c.expected == c.from ? 0 : 1);
    // first() needs a non-empty list, and the rows without a change have none. The signal's second
    // argument is true for a change by the user and false for one by code.
    if (!changes.isEmpty()) {
        EXPECT_TRUE(changes.first().at(1).toBool()) << "a key press is the user's change";
    }
}

// Forward from 4 the next index is 5, which is hidden, so the step wraps to 0; backward from 0 it
// wraps to 5 and goes on to 4. Qt reports Shift+Tab as Key_Backtab, hence that key in the third
// row.
INSTANTIATE_TEST_SUITE_P(
    Keys, PageControlKeys,
    ::testing::Values(KeyCase{"CtrlTabSkipsTheHiddenLastPage", Qt::Key_Tab, Qt::ControlModifier, 4, 0},
                      KeyCase{"CtrlTabForward", Qt::Key_Tab, Qt::ControlModifier, 0, 1},
                      KeyCase{"CtrlShiftTabWrapsPastTheHiddenPage", Qt::Key_Backtab,
                              Qt::ControlModifier | Qt::ShiftModifier, 0, 4},
                      KeyCase{"CtrlPageDownSkipsTheHiddenLastPage", Qt::Key_PageDown, Qt::ControlModifier, 4, 0},
                      KeyCase{"CtrlPageUpWrapsPastTheHiddenPage", Qt::Key_PageUp, Qt::ControlModifier, 0, 4},
                      KeyCase{"PlainTabIsNotAPageKey", Qt::Key_Tab, Qt::NoModifier, 4, 4}),
    [](const auto &info) { return std::string(info.param.label); });

// Unlike Ctrl+Tab, the arrow keys do not wrap: Right on page 4 finds only the hidden page beyond
// it and stays, while Left goes to 3.
TEST_F(PageControlTest, TheTabBarsOwnArrowKeysSkipTheHiddenPage)
{
    ASSERT_TRUE(m_control.setActivePage(m_pages[4]));
    m_control.tabBar()->setFocus();
    QTest::keyClick(m_control.tabBar(), Qt::Key_Right);
    EXPECT_EQ(activeIndex(), 4);
    QTest::keyClick(m_control.tabBar(), Qt::Key_Left);
    EXPECT_EQ(activeIndex(), 3);
}

TEST_F(PageControlTest, CodeCannotEnterAHiddenPage)
{
    QSignalSpy changes(&m_control, &PageControl::activePageChanged);
    EXPECT_FALSE(m_control.setActivePage(m_pages[5]));
    // Even the tab widget's own setter, used behind this class's back.
    m_control.setCurrentIndex(5);
    // The tab bar is a third way in, next to setActivePage and the tab widget's setter. None may
    // move the control off page 0, nor emit a signal for a move that was undone.
    m_control.tabBar()->setCurrentIndex(5);
    EXPECT_EQ(activeIndex(), 0);
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(PageControlTest, ADisabledPageKeepsItsTabSelectableAndTheActivePageStays)
{
    ASSERT_TRUE(m_control.setActivePage(m_pages[3]));
    QSignalSpy changes(&m_control, &PageControl::activePageChanged);
    // The loop ends before the hidden page 5. At its end no visible page is enabled, and still
    // page 3 must stay active without a signal, both now and when the pages are enabled again.
    for (int i = 0; i < 5; ++i)
        m_control.setPageEnabled(m_pages[i], false);
    EXPECT_EQ(activeIndex(), 3);
    EXPECT_FALSE(m_pages[3]->isEnabled());
    for (int i = 0; i < 5; ++i)
        m_control.setPageEnabled(m_pages[i], true);
    EXPECT_EQ(activeIndex(), 3);
    EXPECT_TRUE(changes.isEmpty());

    m_control.setPageEnabled(m_pages[1], false);
    // The click lands in the middle of tab 1, whose page has just been disabled: the tab must
    // still react and count as the user's change, although the page's contents stay disabled.
    QTest::mouseClick(m_control.tabBar(), Qt::LeftButton, {}, m_control.tabBar()->tabRect(1).center());
    EXPECT_EQ(activeIndex(), 1);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(changes.first().at(1).toBool());
    EXPECT_FALSE(m_pages[1]->isEnabled()) << "the contents stay greyed";
}

TEST_F(PageControlTest, HidingTheActivePageIsAChangeByCode)
{
    ASSERT_TRUE(m_control.setActivePage(m_pages[2]));
    QSignalSpy changes(&m_control, &PageControl::activePageChanged);
    m_control.setPageVisible(m_pages[2], false);
    // Which neighbour takes over is left open; only leaving page 2 is required, with one signal
    // that carries false because no user acted.
    EXPECT_NE(activeIndex(), 2);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_FALSE(changes.first().at(1).toBool());

    m_control.setPageVisible(m_pages[2], true);
    EXPECT_TRUE(m_control.setActivePage(m_pages[2]));
}

// The counterpart of the table row that goes from 4 to 0: with page 5 visible the same key stops
// at 5.
TEST_F(PageControlTest, ShowingAHiddenPageMakesItReachable)
{
    m_control.setPageVisible(m_pages[5], true);
    ASSERT_TRUE(m_control.setActivePage(m_pages[4]));
    QTest::keyClick(m_pages[4], Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(activeIndex(), 5);
}

} // namespace
