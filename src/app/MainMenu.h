// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAction;
class QMenu;
class QMenuBar;

/// The main window's menu bar: every menu and item with its caption,
/// objectName and initial state. Items whose work lives elsewhere are found
/// by objectName (item()) and connected by their owners.
class MainMenu
{
public:
    explicit MainMenu(QMenuBar &bar);

    /// The item with that objectName, or null.
    QAction *item(const QString &objectName) const;

    QAction *exitItem() const { return m_exit; }
    QAction *allowChanges() const { return m_allowChanges; }
    QAction *restoreSettings() const { return m_restoreSettings; }
    QAction *program() const { return m_program; }
    QAction *about() const { return m_about; }
    QAction *contents() const { return m_contents; }

private:
    QMenu *addMenu(const QString &caption, const QString &name);
    QAction *addItem(QMenu *menu, const QString &caption, const QString &name, bool checkable = false);

    QMenuBar &m_bar;
    QAction *m_exit = nullptr;
    QAction *m_allowChanges = nullptr;
    QAction *m_restoreSettings = nullptr;
    QAction *m_program = nullptr;
    QAction *m_about = nullptr;
    QAction *m_contents = nullptr;
};
