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
/// together, a FrameMs after the last repaint at the latest; a change after
/// a quiet moment is painted at once.
///
/// A window asks itself for its repaint with one UpdateRequest event and
/// asks no more until that has been handled; the pacer holds that event
/// back until the frame is due. A widget's repaint() is held the same way;
/// what the window system uncovers is painted at once.
class FramePacer : public QObject
{
    Q_OBJECT

public:
    /// 25 pictures a second: motion looks continuous from about 24.
    static constexpr int FrameMs = 40;

    /// Paces window, whose child it becomes.
    explicit FramePacer(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();

    QWidget &m_window;
    QTimer m_due;
    QElapsedTimer m_lastRepaint;
    bool m_releasing = false;
};
