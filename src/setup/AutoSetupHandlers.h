// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StopToken.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <chrono>

class AutoSetupLiveView;
class AutoSetupPage;
enum class CaptureButton;
class ConfigWriter;
struct Session;

/// The Auto Setup page's buttons: the four captures from the live line,
/// Clear Markers and Program Sensor, and the page's show event.
class AutoSetupHandlers : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds WriteDelay{200};
    static constexpr std::chrono::milliseconds RereadDelay{1000};

    AutoSetupHandlers(Session &session, AutoSetupPage &page, const AutoSetupLiveView &live, ConfigWriter &writer,
                      QObject *parent = nullptr);

    void TabAutoSetShow();
    QCoro::Task<> BtnSetMinClick();
    QCoro::Task<> BtnSetMaxClick();
    QCoro::Task<> BtnClosedSwitchPointClick();
    QCoro::Task<> BtnOpenSwitchPointClick();
    void Button1Click();
    /// Programming, a user action: it waits for the poll's exchange on the
    /// wire, writes, re-reads, and the poll goes on afterwards.
    QCoro::Task<> BtnProgramClick();
    /// The rotary branch of programming; true when it wrote the travel.
    QCoro::Task<bool> ProgramRotarySetPoints(StopToken stop);

    qint32 CapturedMin() const { return m_capturedMin; }
    qint32 CapturedMax() const { return m_capturedMax; }
    qint32 CapturedHighSwitch() const { return m_capturedHighSwitch; }
    qint32 CapturedLowSwitch() const { return m_capturedLowSwitch; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectButtons();
    /// Applies a capture button's rule; true when the point was taken.
    QCoro::Task<bool> capture(CaptureButton button);
    /// Writes the linear travel; why it could not, empty when it did.
    QCoro::Task<QString> programLinearSetPoints(StopToken stop);
    /// A command sent straight on, then the sensor's 200 ms.
    QCoro::Task<> sendDirect(QString command, StopToken stop);
    /// The programming's one record: the points captured, the commands sent
    /// and what could not be programmed.
    void reportProgramming(const QStringList &warnings, bool cancelled);
    /// Programming's buttons, panel and group, on or off together.
    void setProgrammingControlsEnabled(bool enabled);

    Session &m_session;
    AutoSetupPage &m_page;
    const AutoSetupLiveView &m_live;
    ConfigWriter &m_writer;
    qint32 m_capturedMin = 0;
    qint32 m_capturedMax = 0;
    qint32 m_capturedHighSwitch = 0;
    qint32 m_capturedLowSwitch = 0;
    /// What programming sent straight on, for its record.
    QStringList m_sent;
};
