// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageControl.h"

#include <QKeyEvent>
#include <QTabBar>

#include <optional>

PageControl::PageControl(QWidget *parent)
    : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, &PageControl::onCurrentChanged);
}

template<typename Change>
void PageControl::fromCode(Change &&change)
{
    const bool previous = m_changeFromCode;
    m_changeFromCode = true;
    change();
    m_changeFromCode = previous;
}

int PageControl::addPage(QWidget *page, const QString &caption)
{
    int index = -1;
    fromCode([&] { index = addTab(page, caption); });
    if (!m_accepted)
        m_accepted = currentWidget();
    return index;
}

void PageControl::setPageVisible(QWidget *page, bool visible)
{
    const int index = indexOf(page);
    if (index < 0 || isTabVisible(index) == visible)
        return;
    fromCode([&] {
        setTabVisible(index, visible);
        // The tab bar's own navigation (arrow keys, wheel) skips disabled
        // tabs; a hidden tab is therefore disabled in the bar too. Only the
        // bar's tab: the page keeps its own enabled state.
        tabBar()->setTabEnabled(index, visible);
    });
}

bool PageControl::isPageVisible(QWidget *page) const
{
    const int index = indexOf(page);
    return index >= 0 && isTabVisible(index);
}

void PageControl::setPageEnabled(QWidget *page, bool enabled)
{
    if (indexOf(page) >= 0)
        page->setEnabled(enabled);
}

bool PageControl::setActivePage(QWidget *page)
{
    const int index = indexOf(page);
    if (index < 0 || !isTabVisible(index))
        return false;
    fromCode([&] { setCurrentIndex(index); });
    return true;
}

int PageControl::nextVisibleIndex(bool forward) const
{
    const int n = count();
    const int current = currentIndex();
    for (int step = 1; step < n; ++step) {
        const int index = ((current + (forward ? step : -step)) % n + n) % n;
        if (isTabVisible(index))
            return index;
    }
    return current;
}

void PageControl::keyPressEvent(QKeyEvent *event)
{
    // The tab widget's own Ctrl+Tab cycles through every enabled tab, hidden
    // ones included; these keys are handled here instead.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    std::optional<bool> forward;
    if (ctrl && event->key() == Qt::Key_Tab)
        forward = !shift;
    else if (ctrl && event->key() == Qt::Key_Backtab)
        forward = false;
    else if (ctrl && event->key() == Qt::Key_PageDown)
        forward = true;
    else if (ctrl && event->key() == Qt::Key_PageUp)
        forward = false;
    if (!forward) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const int index = nextVisibleIndex(*forward);
    if (index != currentIndex())
        setCurrentIndex(index);
}

void PageControl::onCurrentChanged(int index)
{
    if (m_reverting)
        return;
    bool byUser = !m_changeFromCode;
    if (index >= 0 && !isTabVisible(index)) {
        // Whatever selected a hidden tab, it does not stay selected, and a
        // page it lands on instead was not the user's choice.
        m_reverting = true;
        const int back = m_accepted ? indexOf(m_accepted) : -1;
        setCurrentIndex(back >= 0 && isTabVisible(back) ? back : nextVisibleIndex(true));
        m_reverting = false;
        byUser = false;
    }
    if (currentWidget() == m_accepted)
        return;
    m_accepted = currentWidget();
    emit activePageChanged(currentWidget(), byUser);
}
