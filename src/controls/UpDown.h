// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

/// A pair of arrow buttons tied to an entry. Stepping (arrow click, or the
/// up and down keys in the entry) moves the position by one within the bounds
/// and writes the decimal position into the entry.
///
/// The entry is read when the position is asked for or stepped, not on every
/// keystroke: an integer within the bounds becomes the position; any other
/// text (letters, a number out of bounds, nothing) leaves the position where
/// it was last set, stepped or read. Half-typed text therefore never becomes
/// a position the user did not see.
///
/// The bounds may be set one at a time and may cross on the way (lower above
/// upper), so callers can move from one range to another in any order; the
/// position is always held inside the span they enclose. Changing the bounds
/// clamps the position when it must but never rewrites the entry: the entry
/// keeps what the user or the read-out put there.
class UpDown : public QWidget
{
    Q_OBJECT

public:
    explicit UpDown(QWidget *parent = nullptr);

    /// Ties the up-down to an entry (nullptr unties it).
    void setBuddy(QLineEdit *entry);
    /// The entry, or nullptr once it is gone or on its way out.
    QLineEdit *buddy() const;

    void setBounds(int min, int max);
    void setMin(int min);
    void setMax(int max);
    int min() const { return m_min; }
    int max() const { return m_max; }

    /// Takes over the entry's number first when it is an integer within the bounds.
    int position() const;
    /// Clamps to the bounds and writes the decimal position into the entry.
    void setPosition(int position);

    /// Moves the position (taken from the entry as by position()) by steps,
    /// negative downwards, stopping at the bounds, and writes it into the entry.
    void stepBy(int steps);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int lowest() const;
    int highest() const;
    int clamped(int value) const;
    void writeEntry();
    void takeEntryNumber() const;

    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    // Held as a plain object: the entry's events still reach the filter while
    // it is being destroyed, when it is no longer a QLineEdit, and a typed
    // pointer to it must not be formed then.
    QPointer<QObject> m_buddy;
    int m_min = 0;
    int m_max = 100;
    // Mutable: asking for the position reads the entry, as the platform's control did.
    mutable int m_position = 0;
};
