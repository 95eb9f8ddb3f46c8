// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

/// Repaints a window at most once every FrameMs. Readings come faster than
/// a person can follow them, and each repaint of a window costs a copy of
/// every changed widget to the screen (a round trip to the display server),
/// however little changed. What widgets ask for in between is painted
/// together once the frame is due; a change after a quiet moment is painted
/// at once.
///
/// A window asks itself for its repaint with one UpdateRequest event and
/// asks no more until that has been handled; the pacer holds that event
/// back until the frame is due. A widget's repaint() is held the same way;
/// what the window system uncovers is painted at once.
///
/// A due frame is painted when the event loop is about to wait, after the
/// events that woke it: a reading's wake-up paints the frame too, instead
/// of the process waking again for a timer of the frame's own. The timer
/// is kept for a window whose changes stop: it paints the last one
/// LateMs after the frame was due.
class FramePacer : public QObject
{
    Q_OBJECT

public:
    /// 25 pictures a second: motion looks continuous from about 24.
    static constexpr int FrameMs = 40;
    /// How long a due frame waits for the event loop's next wake-up.
    static constexpr int LateMs = FrameMs / 2;

    /// Paces window, whose child it becomes.
    explicit FramePacer(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();
    /// Paints a held frame that is due.
    void releaseIfDue();

    QWidget &m_window;
    QTimer m_late;
    QElapsedTimer m_lastRepaint;
    bool m_held = false;
    bool m_releasing = false;
};
