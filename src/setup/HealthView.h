// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class HealthPage;
class HealthPoller;
struct LivePass;
struct Session;

/// The Health Check page's share of its poll: the strength plotted (unless
/// paused), the fault, range and temperature read-outs, the Pause button,
/// and the environmental test's progress and result, each from what the
/// poll publishes through the model.
class HealthView : public QObject
{
    Q_OBJECT

public:
    HealthView(Session &session, HealthPoller &poller, HealthPage &page, QObject *parent = nullptr);

    void BtnPauseClick();
    bool strengthPaused() const { return m_strengthPaused; }

private:
    void connectModel();
    void passEnded(const LivePass &pass);
    void showReading();
    /// The test samples: nothing else may reach the window meanwhile.
    void setSampling(bool sampling);

    Session &m_session;
    HealthPage &m_page;
    bool m_strengthPaused = false;
};
