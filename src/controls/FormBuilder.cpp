// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormBuilder.h"

#include "UpDown.h"
#include "VoltsEntry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Creates the pages' widgets with a shared row height and naming scheme. Each widget is handed to
// its Qt parent, which then owns and deletes it, so callers keep plain pointers. Placing a widget
// in a layout is left to the caller, usually through a layout made by grid().
QPushButton *FormBuilder::button(QWidget *parent, const QString &name, const QString &caption, int width)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedHeight(RowHeight);
    // Both 0 and the default -1 leave the width to the layout and the caption.
    if (width > 0)
        button->setFixedWidth(width);
    // Enter in an entry must not press a page's button behind the user's back.
    button->setAutoDefault(false);
    return button;
}

QLabel *FormBuilder::label(QWidget *parent, const QString &name, const QString &caption)
{
    // No size is fixed here, so the size hint follows the caption; OutputLimitRow relies on that
    // to measure its labels.
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit *FormBuilder::entry(QWidget *parent, const QString &name, int width)
{
    auto *entry = new QLineEdit(parent);
    entry->setObjectName(name);
    entry->setFixedSize(width, RowHeight);
    return entry;
}

VoltsEntry *FormBuilder::voltsEntry(QWidget *parent, const QString &name)
{
    auto *entry = new VoltsEntry(parent);
    entry->setObjectName(name);
    entry->setFixedSize(EntryWidth, RowHeight);
    return entry;
}

UpDown *FormBuilder::upDown(QWidget *parent, const QString &name, QLineEdit *buddy, int min, int max)
{
    auto *upDown = new UpDown(parent);
    upDown->setObjectName(name);
    upDown->setFixedHeight(RowHeight);
    upDown->setBounds(min, max);
    // The buddy is supplied by the caller, so it must be created before this call.
    upDown->setBuddy(buddy);
    return upDown;
}

QGroupBox *FormBuilder::group(QWidget *parent, const QString &name, const QString &title)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(name);
    return group;
}

QGridLayout *FormBuilder::grid(QWidget *owner)
{
    // Passing owner to the constructor installs the layout at once. A widget holds one layout, so
    // owner must not have one already.
    auto *grid = new QGridLayout(owner);
    // Margins run left, top, right, bottom.
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    return grid;
}
