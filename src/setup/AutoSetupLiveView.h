// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtGlobal>

class AutoSetupPage;
struct LivePass;
struct Session;

/// The Auto Setup page's share of its live poll: the live position drawn
/// as a line on SimBar, and "Program Sensor" enabled only while the
/// captured points form a complete set, each from what the poll publishes
/// through the model.
class AutoSetupLiveView : public QObject
{
    Q_OBJECT

public:
    static constexpr int LineTop = 5;
    static constexpr int LineBottom = 35;
    static constexpr int PenWidth = 3;

    AutoSetupLiveView(Session &session, AutoSetupPage &page, QObject *parent = nullptr);

    /// The position drawn last and the bar's x of its line; both 0 when
    /// the poll starts. The capture buttons take their points from them.
    qint32 LastPosition() const { return m_lastPosition; }
    int LastBarX() const { return m_lastBarX; }

private:
    void pollBegan();
    void updateProgramButton();
    void show(const LivePass &pass);
    void drawLine(int x, int colour);

    Session &m_session;
    AutoSetupPage &m_page;
    /// The sensor's span, read once a poll.
    int m_span = 1;
    qint32 m_lastPosition = 0;
    int m_lastBarX = 0;
};
