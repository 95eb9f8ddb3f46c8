// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

/// A titled column of radio buttons with one selected item or none.
class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit RadioGroup(const QString &title, const QStringList &items, QWidget *parent = nullptr);

    /// The selected item's index, -1 when none is selected.
    int itemIndex() const;
    /// Selects the item at index; -1 (or any index out of range) clears the selection.
    void setItemIndex(int index);

    QRadioButton *item(int index) const;
    int count() const { return static_cast<int>(m_items.size()); }

private:
    QButtonGroup *m_group = nullptr;
    QList<QRadioButton *> m_items;
};
