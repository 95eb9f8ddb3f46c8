// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFrmMain.h"

#include "ActionRecorder.h"
#include "AutoSetupHandlers.h"
#include "AutoSetupPage.h"
#include "CompactTabStyle.h"
#include "ConfigurationControls.h"
#include "ConfigurationFiles.h"
#include "ConfigurationWiring.h"
#include "ControlEffects.h"
#include "ConfigReadout.h"
#include "Detection.h"
#include "DetectionServices.h"
#include "GraphDisplay.h"
#include "GraphPage.h"
#include "HandlerGuard.h"
#include "HealthPage.h"
#include "MainMenu.h"
#include "ManualSetupPage.h"
#include "MarkerPictures.h"
#include "PageControl.h"
#include "PageSwitcher.h"
#include "PasswordHash.h"
#include "PictureFiles.h"
#include "QtFileDialogs.h"
#include "ReadingRecording.h"
#include "Reconnector.h"
#include "PortOpener.h"
#include "ProductionCalibration.h"
#include "ProductionPage.h"
#include "SerialPort.h"
#include "TFrmAbout.h"
#include "RecordStore.h"
#include "TFrmComms.h"
#include "TFrmHistory.h"
#include "TerminalHandlers.h"
#include "TerminalPage.h"
#include "Wakeup.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {
const QString DesignCaption = QStringLiteral("VerroLink");
const QString ReadOnlyText = QStringLiteral("Read Only Mode");
const QString WriteText = QStringLiteral("Write Mode");
constexpr std::array<int, TFrmMain::StatusPanelCount> PanelWidths{130, 270, 40};
} // namespace

TFrmMain::TFrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(DesignCaption);
    // One fixed size: system menu, minimise and close, no maximise or resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    m_prompts.setParentWidget(this);
    // The start-up directory is where the window was created from; the
    // switch-point marker pictures are looked up there.
    m_pictures = std::make_unique<MarkerPictures>(QDir::currentPath());

    m_menu = std::make_unique<MainMenu>(*menuBar());
    buildPages();
    buildStatusBar();
    connectMenu();
    connectModel();
    m_detection = new DetectionServices(*this);
    // Before any page is shown, so the Manual Setup page's first show is seen.
    m_configuration = wireConfigurationControls(*this);
    m_terminalHandlers =
        new TerminalHandlers(m_session, m_detection->detection(), *m_terminalPage, m_terminalLog,
                             [this](const QString &text) { setStatusPanelText(1, text); }, this);
    m_productionHandlers = new ProductionCalibration(m_session, *m_productionPage, this);
    m_graphDisplay = new GraphDisplay(m_session, *m_graphPage, this);
    m_pageSwitcher = new PageSwitcher(m_session, m_detection->detection(), m_configuration->optionMenus(),
                                      MainPages{*m_graphPage, *m_autoSetupPage, *m_healthPage, *m_manualSetupPage,
                                                *m_terminalPage, *m_productionPage},
                                      this);
    m_autoSetupHandlers = new AutoSetupHandlers(m_session, *m_autoSetupPage, m_pageSwitcher->autoSetupPoller(),
                                                m_configuration->writer(), this);
    m_configurationFiles = new ConfigurationFiles(*this);
    connectReconnection();
    connectRecords();
    connectRecordings();
    connect(m_terminalPage, &TerminalPage::viewChanged, this, [this](const TerminalHistory::View &view) {
        if (m_settings)
            m_settings->setTerminalView(view.timestamps, view.hexadecimal);
    });
    ApplyAccessMode(false);

    // The client area (pages and status bar) is fixed; the menu bar sits above it.
    const int menuHeight = menuBar()->heightForWidth(ClientWidth) > 0 ? menuBar()->heightForWidth(ClientWidth)
                                                                      : menuBar()->sizeHint().height();
    setFixedSize(ClientWidth, menuHeight + ClientHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFrmMain::~TFrmMain()
{
    // Every activity still running ends first, while everything it refers
    // to is still there; then the records on their way to the disk.
    m_owner.close();
    delete m_readingRecording;
    delete m_recorder;
    // The handlers and the pages refer to the session's members, which go
    // before the window's children would.
    delete m_configurationFiles;
    delete m_autoSetupHandlers;
    delete m_comms;
    delete m_pageSwitcher;
    delete m_terminalHandlers;
    delete m_productionHandlers;
    delete m_configuration;
    delete m_detection;
    delete takeCentralWidget();
    endStartupBusy();
}

void TFrmMain::buildPages()
{
    m_pageControl = new PageControl(this);
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    // All six tabs, Production included, must fit the fixed window width
    // without scroll buttons.
    auto *tabStyle = new CompactTabStyle();
    tabStyle->setParent(m_pageControl->tabBar());
    m_pageControl->tabBar()->setStyle(tabStyle);
    m_graphPage = new GraphPage(m_session, m_pageControl);
    m_autoSetupPage = new AutoSetupPage(m_session, *m_pictures, m_pageControl);
    m_healthPage = new HealthPage(m_session, m_pageControl);
    m_manualSetupPage = new ManualSetupPage(m_session, m_pageControl);
    m_terminalPage = new TerminalPage(m_session, m_pageControl);
    m_productionPage = new ProductionPage(m_session, m_pageControl);
    m_pageControl->addPage(m_graphPage, QStringLiteral("Graph Display"));
    m_pageControl->addPage(m_autoSetupPage, QStringLiteral("Auto Setup"));
    m_pageControl->addPage(m_healthPage, QStringLiteral("Health Check"));
    m_pageControl->addPage(m_manualSetupPage, QStringLiteral("Manual Setup"));
    m_pageControl->addPage(m_terminalPage, QStringLiteral("Terminal"));
    m_pageControl->addPage(m_productionPage, QStringLiteral("Production"));
    // Production calibration is for the advanced mode only.
    m_pageControl->setPageVisible(m_productionPage, false);
    m_pageControl->setActivePage(m_graphPage);
    setCentralWidget(m_pageControl);

    connect(m_pageControl, &PageControl::activePageChanged, this, &TFrmMain::onActivePageChanged);
}

void TFrmMain::buildStatusBar()
{
    QStatusBar *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // The panels have fixed widths; a status-bar sized font lets " COM12 8 None 1 19200"
    // and "Read Only Mode" fit them.
    QFont small = bar->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    bar->setFont(small);
    // The panels sit in one strip of their own, so the gaps between them stay narrow.
    auto *strip = new QWidget(bar);
    strip->setObjectName(QStringLiteral("StatusPanels"));
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto *panel = new QLabel(strip);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setIndent(2);
        const bool last = i == StatusPanelCount - 1;
        // The last panel reaches to the window's right edge, as status bars do.
        if (last)
            panel->setMinimumWidth(PanelWidths[i]);
        else
            panel->setFixedWidth(PanelWidths[i]);
        layout->addWidget(panel, last ? 1 : 0);
        m_statusPanels[i] = panel;
    }
    // Shown only while records wait for a line's server.
    m_recordsWaiting = new QLabel(strip);
    m_recordsWaiting->setObjectName(QStringLiteral("RecordsWaiting"));
    m_recordsWaiting->setFrameShape(QFrame::Panel);
    m_recordsWaiting->setFrameShadow(QFrame::Sunken);
    m_recordsWaiting->hide();
    layout->addWidget(m_recordsWaiting);
    bar->addWidget(strip, 1);
    setStatusBar(bar);
    m_statusPanels[2]->setText(m_model.writeMode() ? WriteText : ReadOnlyText);
}

void TFrmMain::connectMenu()
{
    connect(m_menu->Exit1(), &QAction::triggered, this, [this] { runGuarded(m_prompts, [this] { Exit1Click(); }); });
    connect(m_menu->AllowChanges(), &QAction::triggered, this,
            [this] { runGuarded(m_prompts, [this] { AllowChangesClick(); }); });
    connect(m_menu->Setup1(), &QAction::triggered, this, [this] {
        runGuarded(m_prompts, [this] {
            if (m_comms)
                m_comms->SetupClick();
        });
    });
    connect(m_menu->About1(), &QAction::triggered, this, [this] { runGuarded(m_prompts, [this] { About1Click(); }); });
    connect(m_menu->Contents1(), &QAction::triggered, this,
            [this] { runGuarded(m_prompts, [this] { Contents1Click(); }); });
}

void TFrmMain::connectRecords()
{
    m_recorder = new ActionRecorder(m_model, this);
    m_recordsWaitingDelay.setSingleShot(true);
    m_recordsWaitingDelay.setInterval(RecordsWaitingDelay);
    connect(&m_recordsWaitingDelay, &QTimer::timeout, this, [this] {
        m_recordsWaiting->show();
        showRecordsWaiting(m_recordsWaitingCount);
    });
    connect(m_recorder, &ActionRecorder::pendingChanged, this, &TFrmMain::showRecordsWaiting);
    // A record that could not be kept is never dropped without a word.
    connect(m_recorder, &ActionRecorder::failed, this, [this](const QString &message) { m_prompts.errorReport(message); });
    connect(m_menu->SensorHistory(), &QAction::triggered, this,
            [this] { runGuarded(m_prompts, [this] { SensorHistoryClick(); }); });
}

void TFrmMain::connectRecordings()
{
    const auto dialogs = [this]() -> FileDialogs & { return fileDialogs(); };
    m_readingRecording = new ReadingRecording(m_session, *m_menu->RecordReadings(), dialogs, this);
    m_pictureFiles = std::make_unique<PictureFiles>(m_prompts, dialogs);
    m_graphPage->setPictureSaver([this](const QImage &picture, const QString &name) {
        runGuarded(m_prompts, m_pictureFiles->savePicture(picture, name));
    });
}

FileDialogs &TFrmMain::fileDialogs()
{
    if (!m_fileDialogs)
        m_fileDialogs = std::make_unique<QtFileDialogs>(this);
    return *m_fileDialogs;
}

void TFrmMain::setFileDialogs(std::unique_ptr<FileDialogs> dialogs)
{
    m_fileDialogs = std::move(dialogs);
}

void TFrmMain::showRecordsWaiting(int count)
{
    m_recordsWaitingCount = count;
    if (count == 0) {
        m_recordsWaitingDelay.stop();
        m_recordsWaiting->hide();
        return;
    }
    m_recordsWaiting->setText(count == 1 ? QStringLiteral("1 record waiting")
                                         : QStringLiteral("%1 records waiting").arg(count));
    if (m_recordsWaiting->isHidden() && !m_recordsWaitingDelay.isActive())
        m_recordsWaitingDelay.start();
}

void TFrmMain::SensorHistoryClick()
{
    RecordStore &store = m_recorder->store();
    auto *history = new TFrmHistory(store, state().Identity.SensorId, this);
    history->setSourceDescription(store.description());
    history->setStatistics(StatisticsReader::forStore(store.config()), [this](const QImage &picture, const QString &name) {
        runGuarded(m_prompts, m_pictureFiles->savePicture(picture, name));
    });
    history->setAttribute(Qt::WA_DeleteOnClose);
    history->open();
}

void TFrmMain::connectReconnection()
{
    Reconnector &reconnector = m_detection->reconnector();
    connect(m_menu->ReconnectAutomatically(), &QAction::toggled, this, [this, &reconnector](bool on) {
        reconnector.setEnabled(on);
        if (m_settings)
            m_settings->setReconnectAutomatically(on);
    });
    // The page stays; what ran on it runs again.
    connect(&reconnector, &Reconnector::resumed, this, [this](const Reconnector::Interrupted &interrupted) {
        if (interrupted.graphRun && m_model.isActive(Page::GraphDisplay))
            m_graphDisplay->startRun();
        if (interrupted.livePoll && m_model.activePage() == interrupted.page)
            m_pageSwitcher->startLivePoll();
    });
    connect(&reconnector, &Reconnector::replaced, this, [this] { runGuarded(m_prompts, tellAnotherSensor()); });
}

QCoro::Task<> TFrmMain::tellAnotherSensor()
{
    co_await m_prompts.message(Reconnector::anotherSensorText(state().Identity), QStringLiteral("Information"));
}

void TFrmMain::connectModel()
{
    connect(&m_model, &SessionModel::captionChanged, this, &QWidget::setWindowTitle);
    connect(&m_model, &SessionModel::statusMessageChanged, this,
            [this](const QString &text) { setStatusPanelText(1, text); });
    connect(&m_model, &SessionModel::sensorPagesEnabledChanged, this, &TFrmMain::setSensorPagesEnabled);
    connect(&m_model, &SessionModel::restoreEnabledChanged, m_menu->RestoreSettings(), &QAction::setEnabled);
    connect(&m_model, &SessionModel::identityChanged, this, &TFrmMain::applyControlEffects);
    connect(&m_model, &SessionModel::readoutChanged, this, &TFrmMain::showReadout);
    connect(&m_model, &SessionModel::writeModeChanged, this, [this](bool write) {
        m_menu->AllowChanges()->setChecked(write);
        ApplyAccessMode(write);
    });
}

void TFrmMain::setSensorPagesEnabled(bool enabled)
{
    m_menu->AllowChanges()->setEnabled(enabled);
    // The contents only: the tabs stay selectable and the active page stays.
    m_pageControl->setPageEnabled(m_graphPage, enabled);
    m_pageControl->setPageEnabled(m_autoSetupPage, enabled);
    m_pageControl->setPageEnabled(m_healthPage, enabled);
}

void TFrmMain::applyControlEffects(const ControlEffects &effects)
{
    if (effects.healthTabShown)
        m_pageControl->setPageVisible(m_healthPage, *effects.healthTabShown);
    if (effects.Panel19Enabled)
        m_healthPage->Panel19()->setEnabled(*effects.Panel19Enabled);
    if (effects.Panel20Enabled)
        m_autoSetupPage->Panel20()->setEnabled(*effects.Panel20Enabled);
    if (effects.Outputascount1Enabled)
        m_menu->Outputascount1()->setEnabled(*effects.Outputascount1Enabled);
    if (effects.PWM250Hz1Enabled)
        m_menu->PWM250Hz1()->setEnabled(*effects.PWM250Hz1Enabled);
    if (effects.PWM1kHz1Enabled)
        m_menu->PWM1kHz1()->setEnabled(*effects.PWM1kHz1Enabled);
    if (effects.Vee1Disabled)
        m_menu->Vee1()->setEnabled(false);
}

void TFrmMain::showReadout(const ConfigReadout &readout)
{
    m_menu->showOptionTicks(readout.ticks);
    m_manualSetupPage->showReadout(readout);
    // A marker picture that cannot be read is the platform's file error.
    runGuarded(m_prompts, [this, &readout] { m_autoSetupPage->showReadout(readout); });
}

void TFrmMain::setSettings(std::unique_ptr<AppSettings> settings)
{
    m_settings = std::move(settings);
}

AppSettings &TFrmMain::settings()
{
    if (!m_settings)
        m_settings = AppSettings::openDefault();
    return *m_settings;
}

QCoro::Task<bool> TFrmMain::FormCreate(std::unique_ptr<SerialPort> port)
{
    // The hourglass lasts until the first detection has run.
    m_startupBusy = true;
    m_busy.beginBusy();
    QLocale::setDefault(QLocale::c());
    m_link.setPort(std::move(port));

    const auto opened = co_await PortOpener::openWorkingPort(m_link.port(), settings().storedPort(), m_prompts);
    if (!opened) {
        endStartupBusy();
        co_await m_prompts.message(QStringLiteral("No working serial port found"), DesignCaption);
        co_return false;
    }
    m_keptPort = *opened;
    ShowPortSettings();
    m_menu->ReconnectAutomatically()->setChecked(settings().reconnectAutomatically());
    m_terminalPage->setView({settings().terminalTimestamps(), settings().terminalHexadecimal()});
    // Its port list follows the first detection (finishStartup).
    m_comms = new TFrmComms(*this);
    emit portOpened();
    if (readStartupSettings())
        decideAdvancedMode();
    co_return true;
}

bool TFrmMain::readStartupSettings()
{
    try {
        settings().readStartupValues(m_startupValues);
    } catch (const std::exception &e) {
        m_prompts.errorReport(QString::fromUtf8(e.what()));
        state().ConfigOffset = m_startupValues.ConfigOffset;
        state().CalFac = m_startupValues.CalFac;
        return false;
    }
    state().ConfigOffset = m_startupValues.ConfigOffset;
    state().CalFac = m_startupValues.CalFac;
    return true;
}

void TFrmMain::decideAdvancedMode()
{
    const bool advanced = PasswordHash::matches(m_startupValues.PrivPword, settings().advancedWordHash());
    m_model.setAdvancedMode(advanced);
    setWindowTitle(advanced ? QStringLiteral("VerroLink - Advanced mode") : QStringLiteral("VerroLink - User mode"));
    m_pageControl->setPageVisible(m_productionPage, advanced);
    m_terminalPage->setAdvancedMode(advanced);
}

void TFrmMain::ShowPortSettings()
{
    const SerialPort &port = m_link.port();
    setStatusPanelText(0, PortOpener::portSettingsText(port.portNumber(), SerialPort::DataBits, port.parityName(),
                                                       SerialPort::StopBits, SerialPort::BaudRate));
}

QCoro::Task<> TFrmMain::FormClose()
{
    setWindowTitle(QStringLiteral("VerroLink Closing..."));
    m_check.stop();
    // Every activity ends at its next step: nothing more goes to the sensor.
    m_owner.close();
    if (!m_owner.isIdle()) {
        Wakeup idle;
        QTimer grace;
        grace.setSingleShot(true);
        connect(&grace, &QTimer::timeout, &grace, [&idle] { idle.wakeLater(0); });
        const QMetaObject::Connection ended =
            connect(&m_owner, &LinkOwner::becameIdle, this, [&idle] { idle.wakeLater(0); });
        grace.start(CloseGrace);
        co_await idle;
        disconnect(ended);
    }
    // The log is complete on the disk already; closing it is tidiness. A
    // recording has its last rows still to write.
    m_terminalLog.close();
    m_readingRecording->recorder().stop();
    // A port change whose detection failed is not kept.
    if (!(m_comms && m_comms->isPortChanging()) && m_link.hasPort()) {
        try {
            settings().writePort(m_link.port().portNumber());
        } catch (...) {
            // Closing goes on whatever the settings store says.
        }
    }
    m_closed = true;
    // From the event loop: when every activity ended at once, these steps
    // ran inside the close event that started them, where another close()
    // does nothing.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    // The window goes once the closing steps are done; a second close
    // meanwhile changes nothing.
    event->ignore();
    if (m_closing)
        return;
    m_closing = true;
    runGuarded(m_prompts, FormClose());
    // With nothing left to wait for, the closing steps are over already, and
    // their own close() came while this close was still under way, where Qt
    // ignores it: this close is the one that takes the window away.
    if (m_closed)
        event->accept();
}

void TFrmMain::ApplyAccessMode(bool write)
{
    if (m_statusPanels[2])
        m_statusPanels[2]->setText(write ? WriteText : ReadOnlyText);
    m_manualSetupPage->applyAccessMode(write);
    m_terminalPage->applyAccessMode(write);
    m_autoSetupPage->applyAccessMode(write);
    m_menu->RestoreSettings()->setEnabled(write);
    m_menu->Program1()->setEnabled(write);
}

void TFrmMain::AllowChangesClick()
{
    // The item ticks itself when chosen; the mode follows the tick.
    m_model.setWriteMode(m_menu->AllowChanges()->isChecked());
}

QCoro::Task<> TFrmMain::finishStartup()
{
    // A port error here must not leave the splash window standing: it is
    // reported and start-up carries on to the Graph Display page.
    try {
        co_await m_detection->detection().startupDetection();
    } catch (const std::exception &e) {
        m_prompts.errorReport(QString::fromUtf8(e.what()));
    }
    if (m_closed || m_closing)
        co_return;
    // Listing the ports asks the system for its devices: not before the
    // sensor has had its first command.
    if (m_comms)
        m_comms->buildPortList();
    setActivePage(m_graphPage);
    m_model.setStartingUp(false);
    endStartupBusy();
    // From here on the main window is up; its messages need not stay above
    // everything else.
    m_prompts.setKeepAbove(false);
}

void TFrmMain::endStartupBusy()
{
    if (!m_startupBusy)
        return;
    m_startupBusy = false;
    m_busy.endBusy();
}

void TFrmMain::onActivePageChanged(QWidget *page, bool byUser)
{
    // The one place that knows which page is active; everything else asks
    // the model.
    m_model.setActivePage(pageId(page));
    if (!byUser)
        return;
    emit pageChangedByUser();
    runGuarded(m_prompts, m_pageSwitcher->PageControl1Change());
}

bool TFrmMain::setActivePage(QWidget *page)
{
    return m_pageControl->setActivePage(page);
}

QWidget *TFrmMain::activePage() const
{
    return m_pageControl->activePage();
}

Page TFrmMain::pageId(const QWidget *page) const
{
    if (page == m_autoSetupPage)
        return Page::AutoSetup;
    if (page == m_healthPage)
        return Page::HealthCheck;
    if (page == m_manualSetupPage)
        return Page::ManualSetup;
    if (page == m_terminalPage)
        return Page::Terminal;
    if (page == m_productionPage)
        return Page::Production;
    return Page::GraphDisplay;
}

QString TFrmMain::statusPanelText(int index) const
{
    return index >= 0 && index < StatusPanelCount ? m_statusPanels[index]->text() : QString();
}

void TFrmMain::setStatusPanelText(int index, const QString &text)
{
    if (index >= 0 && index < StatusPanelCount)
        m_statusPanels[index]->setText(text);
}

void TFrmMain::Exit1Click()
{
    close();
}

void TFrmMain::About1Click()
{
    auto *about = new TFrmAbout(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

void TFrmMain::Contents1Click()
{
    // No help file is installed; the item stays disabled.
}
