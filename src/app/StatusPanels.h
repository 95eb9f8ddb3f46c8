// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

class QLabel;
class QMainWindow;

/// The main window's status bar: the port's settings, the status message
/// and the access mode in three sunken panels of fixed widths, and a fourth
/// shown only while records wait for a line's server.
class StatusPanels
{
public:
    static constexpr int Count = 3;

    /// Builds the bar and sets it on the window.
    explicit StatusPanels(QMainWindow &window);

    QString text(int index) const;
    void setText(int index, const QString &text);
    /// "Write Mode" or "Read Only Mode" in the last panel.
    void showAccessMode(bool write);
    QLabel &recordsWaiting() const { return *m_recordsWaiting; }

private:
    std::array<QLabel *, Count> m_panels{};
    QLabel *m_recordsWaiting = nullptr;
};
