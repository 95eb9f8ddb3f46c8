// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>

class Detection;
struct Session;

/// What happens when the user changes the page: the watchdog stopped and
/// restarted, the configuration read again for some pages, the production
/// notice, and the active page's live poll asked for. A page change is a
/// user action on the link; a later one supersedes it, and it ends at its
/// next step. The steps that concern the pages' controls go to the model.
class PageChange : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds RereadDelay{1000};
    static inline const QString ProductionNotice =
        QStringLiteral("Ensure sensor is connected and running. Place sensor in calibration jig. Click Calibrate.");

    PageChange(Session &session, Detection &detection, QObject *parent = nullptr);

    /// The page control's change event, run after the active page changed
    /// by the user's hand. Each step asks which page is active when it is
    /// reached.
    QCoro::Task<> PageControl1Change();

signals:
    /// The step at which the active page's live poll starts, if it has one.
    void livePollDue();

private:
    Session &m_session;
    Detection &m_detection;
};
