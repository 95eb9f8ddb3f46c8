// SPDX-License-Identifier: GPL-3.0-or-later
#include "UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Steps a number that lives both in m_position and in the buddy's text. Arrow clicks and the
// entry's up and down keys meet in stepBy, which first takes a usable number from the text, then
// moves, clamps and writes it back. setPosition writes without reading, and the bounds setters
// touch only the stored position.
QToolButton *makeArrow(QWidget *parent, Qt::ArrowType arrow)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // The entry keeps the keyboard focus while an arrow is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // An explicit minimum overrides the button's own hint, so two arrows fit in 22 pixels of
    // height.
    button->setMinimumSize(1, 1);
    return button;
}

} // namespace

UpDown::UpDown(QWidget *parent)
    : QWidget(parent)
{
    m_up = makeArrow(this, Qt::UpArrow);
    m_down = makeArrow(this, Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);

    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });

    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedWidth(16);
}

QSize UpDown::sizeHint() const
{
    return {16, 22};
}

void UpDown::setBuddy(QLineEdit *entry)
{
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = entry;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

QLineEdit *UpDown::buddy() const
{
    // qobject_cast asks the object what it is now, so an entry in the middle
    // of its destruction answers nullptr.
    return qobject_cast<QLineEdit *>(m_buddy.data());
}

void UpDown::setBounds(int min, int max)
{
    m_min = min;
    m_max = max;
    // With position 80, new bounds 0 to 50 store 50 while the entry still reads 80; the next read
    // rejects 80 as out of bounds and answers 50.
    m_position = clamped(m_position);
}

void UpDown::setMin(int min)
{
    setBounds(min, m_max);
}

void UpDown::setMax(int max)
{
    setBounds(m_min, max);
}

int UpDown::position() const
{
    takeEntryNumber();
    return m_position;
}

void UpDown::setPosition(int position)
{
    m_position = clamped(position);
    writeEntry();
}

void UpDown::stepBy(int steps)
{
    takeEntryNumber();
    // Widened so that a step at the edge of the int range cannot overflow.
    const long long target = static_cast<long long>(m_position) + steps;
    m_position = static_cast<int>(std::clamp<long long>(target, lowest(), highest()));
    writeEntry();
}

bool UpDown::eventFilter(QObject *watched, QEvent *event)
{
    // A disabled up-down leaves the keys to the entry.
    if (watched == m_buddy.data() && event->type() == QEvent::KeyPress && isEnabled()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            stepBy(key->key() == Qt::Key_Up ? 1 : -1);
            // The key ends here and does not reach the entry.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int UpDown::lowest() const
{
    // std::clamp needs its low limit not above its high one, so crossed bounds such as 50 and 10
    // are put in order here.
    return std::min(m_min, m_max);
}

int UpDown::highest() const
{
    return std::max(m_min, m_max);
}

int UpDown::clamped(int value) const
{
    return std::clamp(value, lowest(), highest());
}

void UpDown::writeEntry()
{
    // Plain digits, no thousands separators: the Set handlers parse this text back.
    if (QLineEdit *entry = buddy())
        entry->setText(QString::number(m_position));
}

void UpDown::takeEntryNumber() const
{
    const QLineEdit *entry = buddy();
    if (!entry)
        return;
    bool ok = false;
    // An overflowing number also fails here, which keeps the old position.
    const int value = entry->text().trimmed().toInt(&ok, 10);
    if (ok && value >= lowest() && value <= highest())
        m_position = value;
}
