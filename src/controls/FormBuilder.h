// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class UpDown;
class VoltsEntry;

/// Factories for the pages' controls: each control gets its name, its
/// caption and the compact row height that lets a page fit the window.
struct FormBuilder {
    static constexpr int RowHeight = 22;
    static constexpr int EntryWidth = 56;
    static constexpr int SetButtonWidth = 40;

    /// A push button; width -1 leaves it to the caption.
    static QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int width = -1);
    static QLabel *label(QWidget *parent, const QString &name, const QString &caption);
    static QLineEdit *entry(QWidget *parent, const QString &name, int width = EntryWidth);
    static VoltsEntry *voltsEntry(QWidget *parent, const QString &name);
    /// An up-down tied to buddy, with its bounds, at position 0 or the
    /// bound nearest to it.
    static UpDown *upDown(QWidget *parent, const QString &name, QLineEdit *buddy, int min, int max);
    static QGroupBox *group(QWidget *parent, const QString &name, const QString &title);
    /// A grid with the pages' tight margins and spacing, set on owner.
    static QGridLayout *grid(QWidget *owner);
};
