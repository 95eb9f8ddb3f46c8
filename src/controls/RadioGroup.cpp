// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString &title, const QStringList &items, QWidget *parent)
    : QGroupBox(title, parent)
    , m_group(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    // Narrow margins: the group is laid out for short captions in a narrow panel.
    layout->setContentsMargins(3, 4, 0, 4);
    for (const QString &caption : items) {
        auto *button = new QRadioButton(caption, this);
        m_group->addButton(button, static_cast<int>(m_items.size()));
        m_items.append(button);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    // Keeps a caption such as "Closed" whole in a 65-pixel group.
    setStyleSheet(QStringLiteral("QRadioButton { spacing: 2px; }"));
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < count()) {
        m_items.at(index)->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its last checked button.
    m_group->setExclusive(false);
    for (QRadioButton *button : m_items)
        button->setChecked(false);
    m_group->setExclusive(true);
}

QRadioButton *RadioGroup::item(int index) const
{
    return index >= 0 && index < count() ? m_items.at(index) : nullptr;
}
