// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataStream.h"
#include "GraphViews.h"
#include "GraphLoop.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

class GraphPage;
class QPushButton;
struct Session;

/// The handlers of the Graph Display page: showing and hiding the page,
/// Start (the run), Stop, Reset and Capture, and the data stream's packet
/// handler. The window is created with Stop enabled.
class GraphDisplay : public QObject
{
    Q_OBJECT

public:
    static inline const QString CaptureFileName = QStringLiteral("capture.bmp");
    /// The status bar after a capture, with the file's full path.
    static inline const QString CapturedText = QStringLiteral("Window captured in %1");
    static inline const QString CaptureFailedText = QStringLiteral("The window could not be captured in %1");

    GraphDisplay(Session &session, GraphPage &page, QObject *parent = nullptr);

    /// Starts a run as Start does (a run resumed after the port came back).
    void startRun();
    void TabSheet6Show();
    void TabSheet6Hide();
    void BtnStopGraphClick();
    void BtnResetGraphClick();
    /// Saves a picture of the main window as "capture.bmp" in the current
    /// directory; the status bar says where, and when it cannot be saved,
    /// an "Error" message says why.
    QCoro::Task<> BtnCaptureClick();

    GraphLoop &loop() { return m_loop; }
    DataStream &dataStream() { return m_stream; }

private:
    template<typename Handler>
    void connectButton(QPushButton *button, Handler handler);

    Session &m_session;
    GraphPage &m_page;
    DataStream m_stream;
    GraphViews m_views;
    GraphLoop m_loop;
};
