// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "GraphViews.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

class GraphPage;
class GraphRun;
class QPushButton;
class SensorSession;

/// The handlers of the Graph Display page: showing and hiding the page,
/// Start (the session's graph run), Stop, Reset and Capture; and what the
/// run publishes, drawn on the page's controls. The window is created with
/// Stop enabled.
class GraphDisplay : public QObject
{
    Q_OBJECT

public:
    static inline const QString CaptureFileName = QStringLiteral("capture.bmp");
    /// The status bar after a capture, with the file's full path.
    static inline const QString CapturedText = QStringLiteral("Window captured in %1");
    static inline const QString CaptureFailedText = QStringLiteral("The window could not be captured in %1");

    GraphDisplay(SensorSession &session, GraphPage &page, QObject *parent = nullptr);

    void TabSheet6Show();
    void TabSheet6Hide();
    void BtnStopGraphClick();
    void BtnResetGraphClick();
    /// Saves a picture of the main window as "capture.bmp" in the current
    /// directory; the status bar says where, and when it cannot be saved,
    /// an "Error" message says why.
    QCoro::Task<> BtnCaptureClick();

    GraphRun &loop();

private:
    template<typename Handler>
    void connectButton(QPushButton *button, Handler handler);
    void connectModel();
    void runBegan();
    void runEnded(bool closing);

    SensorSession &m_session;
    GraphPage &m_page;
    GraphViews m_views;
};
