// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppSettings.h"
#include "ConnectionCheck.h"
#include "LinkOwner.h"
#include "MessageBoxPrompts.h"
#include "Page.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"
#include "TerminalLog.h"
#include "WaitCursor.h"

#include <QCoroTask>
#include <QMainWindow>
#include <QTimer>

#include <chrono>

#include <array>
#include <memory>

class ActionRecorder;
class FileDialogs;
class PictureFiles;
class ReadingRecording;
class RecordsPrompts;
class AutoSetupHandlers;
class AutoSetupPage;
class ConfigurationControls;
class ConfigurationFiles;
class DetectionServices;
class GraphDisplay;
class GraphPage;
class HealthPage;
class MainMenu;
class ManualSetupPage;
class MarkerPictures;
class PageControl;
class PageSwitcher;
class ProductionCalibration;
class ProductionPage;
class QLabel;
class SerialPort;
class TerminalHandlers;
class TerminalPage;
class TFrmComms;

/// The main window: owns the link and its owner, the model, the prompts and
/// the hourglass, and holds the six pages, the menu and the status bar. Page
/// work lives in the pages and their handlers; this class only builds,
/// wires, starts and closes, and shows the model on the window's own parts.
class TFrmMain : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 497;
    static constexpr int ClientHeight = 404;
    static constexpr int StatusPanelCount = 3;
    /// Closing waits at most this long for the activities to end.
    static constexpr std::chrono::milliseconds CloseGrace{2000};
    /// Records waiting this long are shown in the status bar.
    static constexpr std::chrono::milliseconds RecordsWaitingDelay{1000};

    explicit TFrmMain(QWidget *parent = nullptr);
    ~TFrmMain() override;

    /// Replaces the platform's settings (tests, other installations).
    void setSettings(std::unique_ptr<AppSettings> settings);
    AppSettings &settings();

    /// Start-up on port: settings, port, access mode. False when no working
    /// port was found and the application must end (after the message).
    QCoro::Task<bool> FormCreate(std::unique_ptr<SerialPort> port);
    /// The closing steps: every activity stopped, at most the grace period
    /// for them to end, the records written (those that cannot be, saved or
    /// discarded as the user says), the port saved; then the window closes.
    QCoro::Task<> FormClose();
    bool isClosed() const { return m_closed; }
    void ShowPortSettings();

    /// Enables or disables every control that writes to the sensor.
    void ApplyAccessMode(bool write);
    void AllowChangesClick();
    /// The splash window's last tick: detection, Graph Display, start-up over.
    QCoro::Task<> finishStartup();

    void Exit1Click();
    void About1Click();
    void Contents1Click();

    /// Makes page the active page as code does: PageControl1Change does not
    /// run. A hidden page is refused (false).
    bool setActivePage(QWidget *page);
    QWidget *activePage() const;
    PageControl &pageControl() const { return *m_pageControl; }

    GraphPage &graphPage() const { return *m_graphPage; }
    AutoSetupPage &autoSetupPage() const { return *m_autoSetupPage; }
    HealthPage &healthPage() const { return *m_healthPage; }
    ManualSetupPage &manualSetupPage() const { return *m_manualSetupPage; }
    TerminalPage &terminalPage() const { return *m_terminalPage; }
    ProductionPage &productionPage() const { return *m_productionPage; }
    /// The page's place among the pages.
    Page pageId(const QWidget *page) const;

    QString statusPanelText(int index) const;
    void setStatusPanelText(int index, const QString &text);

    MainMenu &menu() const { return *m_menu; }
    /// Detection, its view and the watchdog.
    DetectionServices &detection() const { return *m_detection; }
    ConfigurationControls &configuration() const { return *m_configuration; }
    PageSwitcher &pageSwitcher() const { return *m_pageSwitcher; }
    AutoSetupHandlers &autoSetupHandlers() const { return *m_autoSetupHandlers; }
    ConfigurationFiles &configurationFiles() const { return *m_configurationFiles; }
    /// The Graph Display page's handlers and its run.
    GraphDisplay &graphDisplay() const { return *m_graphDisplay; }
    /// The terminal's log file, open while logging.
    TerminalLog &terminalLog() { return m_terminalLog; }
    /// The Terminal page's handlers.
    TerminalHandlers &terminalHandlers() const { return *m_terminalHandlers; }
    /// The Production page's handlers.
    ProductionCalibration &productionHandlers() const { return *m_productionHandlers; }
    /// Keeps the records of what was done to the sensor.
    ActionRecorder &recorder() const { return *m_recorder; }
    /// File, Sensor History: the connected sensor's records.
    void SensorHistoryClick();
    /// File, Record Readings: the running page's readings into a CSV file.
    ReadingRecording &readingRecording() const { return *m_readingRecording; }
    /// The file dialogs the window's menus and pictures ask.
    FileDialogs &fileDialogs();
    /// Replaces the platform's file dialogs (tests).
    void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);
    /// The port setup dialog; built once a port is open, null before.
    TFrmComms *comms() const { return m_comms; }

    Session &session() { return m_session; }
    SensorLink &link() { return m_link; }
    LinkOwner &owner() { return m_owner; }
    SessionModel &model() { return m_model; }
    ConnectionCheck &check() { return m_check; }
    SensorState &state() { return m_model.state(); }
    MessageBoxPrompts &prompts() { return m_prompts; }

    bool isAdvancedMode() const { return m_model.advancedMode(); }
    bool isWriteMode() const { return m_model.writeMode(); }
    /// The port read from the settings or found by probing (the setup dialog preselects it).
    int keptPortNumber() const { return m_keptPort; }
    void setKeptPortNumber(int n) { m_keptPort = n; }
    const StartupValues &startupValues() const { return m_startupValues; }

signals:
    /// A working port is open: time to start the splash timer.
    void portOpened();
    /// The user changed the page; emitted just before PageControl1Change runs.
    void pageChangedByUser();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildPages();
    void buildStatusBar();
    void connectMenu();
    void connectModel();
    void connectReconnection();
    void connectRecords();
    void showRecordsWaiting(int count);
    /// Record Readings and the painted controls' pictures.
    void connectRecordings();
    QCoro::Task<> tellAnotherSensor();
    void applyControlEffects(const ControlEffects &effects);
    void setSensorPagesEnabled(bool enabled);
    void showReadout(const ConfigReadout &readout);
    bool readStartupSettings();
    void decideAdvancedMode();
    void onActivePageChanged(QWidget *page, bool byUser);
    void endStartupBusy();

    SensorLink m_link;
    SessionModel m_model;
    MessageBoxPrompts m_prompts;
    WaitCursor m_busy;
    ConnectionCheck m_check;
    LinkOwner m_owner;
    Session m_session{m_link, m_model.state(), m_prompts, m_busy, m_owner, m_model, m_check};
    TerminalLog m_terminalLog;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<MainMenu> m_menu;
    std::unique_ptr<MarkerPictures> m_pictures;
    DetectionServices *m_detection = nullptr;
    ConfigurationControls *m_configuration = nullptr;
    PageSwitcher *m_pageSwitcher = nullptr;
    ProductionCalibration *m_productionHandlers = nullptr;
    ActionRecorder *m_recorder = nullptr;
    RecordsPrompts *m_recordsPrompts = nullptr;
    ReadingRecording *m_readingRecording = nullptr;
    std::unique_ptr<FileDialogs> m_fileDialogs;
    std::unique_ptr<PictureFiles> m_pictureFiles;
    QLabel *m_recordsWaiting = nullptr;
    /// A record is on the disk within milliseconds: only records still
    /// waiting after this long are shown, so the status bar does not flicker
    /// at every record.
    QTimer m_recordsWaitingDelay;
    int m_recordsWaitingCount = 0;
    AutoSetupHandlers *m_autoSetupHandlers = nullptr;
    TerminalHandlers *m_terminalHandlers = nullptr;
    TFrmComms *m_comms = nullptr;
    ConfigurationFiles *m_configurationFiles = nullptr;
    GraphDisplay *m_graphDisplay = nullptr;
    PageControl *m_pageControl = nullptr;
    GraphPage *m_graphPage = nullptr;
    AutoSetupPage *m_autoSetupPage = nullptr;
    HealthPage *m_healthPage = nullptr;
    ManualSetupPage *m_manualSetupPage = nullptr;
    TerminalPage *m_terminalPage = nullptr;
    ProductionPage *m_productionPage = nullptr;
    std::array<QLabel *, StatusPanelCount> m_statusPanels{};
    StartupValues m_startupValues;
    int m_keptPort = 0;
    bool m_startupBusy = false;
    bool m_closing = false;
    bool m_closed = false;
};
