// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

class QProgressBar;

/// The start-up window: a picture, "Please wait..." and a progress bar that
/// fills in five 100 ms steps; the sixth tick runs the final step and closes
/// the window for good.
class TFrmSplash : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TickMs = 100;
    static constexpr int FinalTick = 5;

    /// finalStep runs once, at the sixth tick.
    explicit TFrmSplash(std::function<void()> finalStep, QWidget *parent = nullptr);

    void startTimer();
    void SplashTimerTimer();

    int counter() const { return m_counter; }
    QProgressBar &progressBar() const { return *m_progress; }
    QTimer &splashTimer() { return m_timer; }

    /// The picture of the window, drawn at its logical size.
    static QImage drawPicture(const QSize &size);

private:
    std::function<void()> m_finalStep;
    QTimer m_timer;
    QProgressBar *m_progress = nullptr;
    int m_counter = 0;
};
