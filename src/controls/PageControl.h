// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QTabWidget>

/// The main window's tabbed pages, with the behaviour users of the tool
/// expect of them:
/// - a disabled page greys its contents, and its tab stays selectable, so a
///   page can still be opened to read what it shows;
/// - a hidden page can never become the active page: not with the mouse, the
///   keyboard (Ctrl+Tab, Ctrl+PageDown and the reverse keys, the arrow keys
///   on the tabs) or from code;
/// - disabling or enabling a page never moves the active page;
/// - every change of the active page is reported once, saying whether the
///   user made it or code did (setActivePage(), a page hidden).
///
/// Pages are added with addPage() and changed only through this class:
/// QTabWidget::setTabEnabled() would disable a page's tab as well.
class PageControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit PageControl(QWidget *parent = nullptr);

    int addPage(QWidget *page, const QString &caption);

    /// Shows or hides the page's tab. Hiding the active page makes another
    /// page active, as a change made by code.
    void setPageVisible(QWidget *page, bool visible);
    bool isPageVisible(QWidget *page) const;

    /// Greys the page's contents or gives them back; the tab is untouched.
    void setPageEnabled(QWidget *page, bool enabled);

    /// Makes page the active page, as a change made by code. A hidden or
    /// unknown page is refused: false, and nothing changes.
    bool setActivePage(QWidget *page);
    QWidget *activePage() const { return currentWidget(); }

    /// The visible page that Ctrl+Tab (forward) or Ctrl+Shift+Tab reaches
    /// from the active one, wrapping around; the active page when no other
    /// is visible.
    int nextVisibleIndex(bool forward) const;

signals:
    /// The active page changed; byUser is false for changes made by code.
    void activePageChanged(QWidget *page, bool byUser);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onCurrentChanged(int index);
    /// Runs change with every page change it causes counted as made by code.
    template<typename Change>
    void fromCode(Change &&change);

    QPointer<QWidget> m_accepted;
    bool m_changeFromCode = false;
    bool m_reverting = false;
};
