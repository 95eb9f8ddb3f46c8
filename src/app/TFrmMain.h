// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppSettings.h"
#include "MessageBoxPrompts.h"
#include "Page.h"
#include "MainPages.h"
#include "PageHandlers.h"
#include "PortHolder.h"
#include "SensorSession.h"
#include "StatusPanels.h"
#include "TerminalLog.h"
#include "WaitCursor.h"

#include <QCoroTask>
#include <QMainWindow>

#include <array>
#include <memory>

class ActionRecorder;
class AutoSetupHandlers;
class AutoSetupLiveView;
class AutoSetupPage;
class ConfigurationControls;
class ConfigurationFiles;
class FileDialogs;
class GraphDisplay;
class GraphPage;
class HealthPage;
class HealthView;
class MainMenu;
class MainPages;
class ManualSetupPage;
class MarkerPictures;
class PageControl;
class PictureFiles;
class ProductionCalibration;
class ProductionPage;
class ReadingRecording;
class RecordsStatus;
class StationOpener;
class SerialPort;
class TerminalHandlers;
class TerminalPage;
class TFrmComms;
struct ConfigReadout;
struct ControlEffects;

/// The main window: a shell that shows one sensor session. It holds the
/// six pages, the menu and the status bar, the prompts and the hourglass
/// the session asks; the session holds the link, the model and every
/// activity on the sensor. This class builds, wires, starts and closes,
/// and shows the model on the window's own parts.
class TFrmMain : public QMainWindow, public PortHolder
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 497;
    static constexpr int ClientHeight = 404;
    static constexpr int StatusPanelCount = StatusPanels::Count;
    /// Closing waits at most this long for the activities to end.
    static constexpr std::chrono::milliseconds CloseGrace = SensorSession::CloseGrace;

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

    /// Enables or disables every control that writes to the sensor.
    void ApplyAccessMode(bool write);
    void AllowChangesClick();
    /// The splash window's last tick: detection, Graph Display, start-up over.
    QCoro::Task<> finishStartup();

    void Exit1Click();

    /// Makes page the active page as code does: PageControl1Change does not
    /// run. A hidden page is refused (false).
    bool setActivePage(QWidget *page);
    QWidget *activePage() const;
    PageControl &pageControl() const { return m_pages->control(); }

    GraphPage &graphPage() const { return m_pages->graph(); }
    AutoSetupPage &autoSetupPage() const { return m_pages->autoSetup(); }
    HealthPage &healthPage() const { return m_pages->health(); }
    ManualSetupPage &manualSetupPage() const { return m_pages->manualSetup(); }
    TerminalPage &terminalPage() const { return m_pages->terminal(); }
    ProductionPage &productionPage() const { return m_pages->production(); }
    /// The page's place among the pages.
    Page pageId(const QWidget *page) const;

    QString statusPanelText(int index) const;
    void setStatusPanelText(int index, const QString &text);

    MainMenu &menu() const { return *m_menu; }
    ConfigurationControls &configuration() const { return m_handlers->configuration(); }
    AutoSetupHandlers &autoSetupHandlers() const { return m_handlers->autoSetup(); }
    AutoSetupLiveView &autoSetupView() const { return m_handlers->autoSetupView(); }
    HealthView &healthView() const { return m_handlers->healthView(); }
    ConfigurationFiles &configurationFiles() const { return m_handlers->configurationFiles(); }
    /// The Graph Display page's handlers.
    GraphDisplay &graphDisplay() const { return m_handlers->graph(); }
    /// The terminal's log file, open while logging.
    TerminalLog &terminalLog() { return m_terminalLog; }
    /// The Terminal page's handlers.
    TerminalHandlers &terminalHandlers() const { return m_handlers->terminal(); }
    /// The Production page's handlers.
    ProductionCalibration &productionHandlers() const { return m_handlers->production(); }
    /// Keeps the records of what was done to the sensor.
    ActionRecorder &recorder() const;
    /// File, Record Readings: the running page's readings into a CSV file.
    ReadingRecording &readingRecording() const { return *m_readingRecording; }
    /// The file dialogs the window's menus and pictures ask.
    FileDialogs &fileDialogs();
    /// Replaces the platform's file dialogs (tests).
    void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);
    /// The port setup dialog; built once a port is open, null before.
    TFrmComms *comms() const { return m_comms; }

    /// The sensor session this window shows, and its parts.
    SensorSession &session() { return m_session; }
    SensorLink &link() { return m_session.link(); }
    LinkOwner &owner() { return m_session.owner(); }
    SessionModel &model() { return m_session.model(); }
    ConnectionCheck &check() { return m_session.check(); }
    const SensorState &state() const { return m_session.model().state(); }
    MessageBoxPrompts &prompts() { return m_prompts; }

    bool isAdvancedMode() const { return m_session.model().advancedMode(); }
    bool isWriteMode() const { return m_session.model().writeMode(); }
    int keptPortNumber() const override { return m_keptPort; }
    void setKeptPortNumber(int n) override { m_keptPort = n; }
    void ShowPortSettings() override;
    void showGraphDisplay() override;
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
    void buildHandlers();
    void connectMenu();
    void connectModel();
    /// Record Readings and the painted controls' pictures.
    void connectRecordings();
    void applyControlEffects(const ControlEffects &effects);
    void setSensorPagesEnabled(bool enabled);
    void showReadout(const ConfigReadout &readout);
    bool readStartupSettings();
    void decideAdvancedMode();
    void onActivePageChanged(QWidget *page, bool byUser);
    void endStartupBusy();

    MessageBoxPrompts m_prompts;
    WaitCursor m_busy;
    SensorSession m_session{m_prompts, m_busy};
    TerminalLog m_terminalLog;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<MainMenu> m_menu;
    std::unique_ptr<MarkerPictures> m_pictures;
    RecordsStatus *m_records = nullptr;
    StationOpener *m_stationOpener = nullptr;
    ReadingRecording *m_readingRecording = nullptr;
    std::unique_ptr<FileDialogs> m_fileDialogs;
    std::unique_ptr<PictureFiles> m_pictureFiles;
    TFrmComms *m_comms = nullptr;
    std::unique_ptr<MainPages> m_pages;
    std::unique_ptr<PageHandlers> m_handlers;
    std::unique_ptr<StatusPanels> m_statusPanels;
    StartupValues m_startupValues;
    int m_keptPort = 0;
    bool m_startupBusy = false;
    bool m_closing = false;
    bool m_closed = false;
};
