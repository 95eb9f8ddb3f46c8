// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class AutoSetupPage;
class AutoSetupPoller;
enum class CaptureButton;
class ConfigWriter;
class SensorReader;
struct Session;

/// The Auto Setup page's buttons: the four captures from the live line,
/// Clear Markers and Program Sensor, and the page's show event.
class AutoSetupHandlers : public QObject
{
    Q_OBJECT

public:
    static constexpr int WriteDelayMs = 200;
    static constexpr int RereadDelayMs = 1000;

    AutoSetupHandlers(Session &session, AutoSetupPage &page, const AutoSetupPoller &poller, ConfigWriter &writer,
                      SensorReader &reader, QObject *parent = nullptr);

    void TabAutoSetShow();
    void BtnSetMinClick();
    void BtnSetMaxClick();
    void BtnClosedSwitchPointClick();
    void BtnOpenSwitchPointClick();
    void Button1Click();
    void BtnProgramClick();
    /// The rotary branch of programming; true when it wrote the travel.
    bool ProgramRotarySetPoints();

    qint32 CapturedMin() const { return m_capturedMin; }
    qint32 CapturedMax() const { return m_capturedMax; }
    qint32 CapturedHighSwitch() const { return m_capturedHighSwitch; }
    qint32 CapturedLowSwitch() const { return m_capturedLowSwitch; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectButtons();
    /// Applies a capture button's rule; true when the point was taken.
    bool capture(CaptureButton button);
    /// Writes the linear travel; why it could not, empty when it did.
    QString programLinearSetPoints();
    void sendDirect(const QString &command);
    /// Programming's buttons, panel and group, on or off together.
    void setProgrammingControlsEnabled(bool enabled);

    Session &m_session;
    AutoSetupPage &m_page;
    const AutoSetupPoller &m_poller;
    ConfigWriter &m_writer;
    SensorReader &m_reader;
    qint32 m_capturedMin = 0;
    qint32 m_capturedMax = 0;
    qint32 m_capturedHighSwitch = 0;
    qint32 m_capturedLowSwitch = 0;
};
