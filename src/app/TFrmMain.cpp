// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFrmMain.h"

#include "AutoSetupHandlers.h"
#include "AutoSetupLiveView.h"
#include "AutoSetupPage.h"
#include "CompactTabStyle.h"
#include "ConfigReadout.h"
#include "ConfigurationControls.h"
#include "ConfigurationFiles.h"
#include "ControlEffects.h"
#include "FramePacer.h"
#include "GraphDisplay.h"
#include "GraphPage.h"
#include "HandlerGuard.h"
#include "HealthPage.h"
#include "HealthView.h"
#include "MainMenu.h"
#include "ManualSetupPage.h"
#include "MarkerPictures.h"
#include "PageControl.h"
#include "PasswordHash.h"
#include "PictureFiles.h"
#include "PortOpener.h"
#include "ProductionCalibration.h"
#include "ProductionPage.h"
#include "QtFileDialogs.h"
#include "ReadingRecording.h"
#include "RecordsStatus.h"
#include "SerialPort.h"
#include "TFrmAbout.h"
#include "TFrmComms.h"
#include "TerminalHandlers.h"
#include "TerminalPage.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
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
    new FramePacer(*this);
    // The start-up directory is where the window was created from; the
    // switch-point marker pictures are looked up there.
    m_pictures = std::make_unique<MarkerPictures>(QDir::currentPath());

    m_menu = std::make_unique<MainMenu>(*menuBar());
    buildPages();
    QLabel *recordsWaiting = buildStatusBar();
    connectMenu();
    connectModel();
    buildHandlers();
    m_records = new RecordsStatus(m_session, *recordsWaiting, *m_menu->SensorHistory(), *this);
    connectRecordings();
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
    m_session.owner().close();
    delete m_readingRecording;
    delete m_records;
    // The handlers and the pages refer to the session, which goes before
    // the window's children would.
    delete m_configurationFiles;
    delete m_autoSetupHandlers;
    delete m_autoSetupView;
    delete m_healthView;
    delete m_comms;
    delete m_terminalHandlers;
    delete m_productionHandlers;
    delete m_graphDisplay;
    delete m_configuration;
    delete takeCentralWidget();
    endStartupBusy();
}

void TFrmMain::buildPages()
{
    Session &parts = m_session.parts();
    m_pageControl = new PageControl(this);
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    // All six tabs, Production included, must fit the fixed window width
    // without scroll buttons.
    auto *tabStyle = new CompactTabStyle();
    tabStyle->setParent(m_pageControl->tabBar());
    m_pageControl->tabBar()->setStyle(tabStyle);
    m_graphPage = new GraphPage(parts, m_pageControl);
    m_autoSetupPage = new AutoSetupPage(parts, *m_pictures, m_pageControl);
    m_healthPage = new HealthPage(parts, m_pageControl);
    m_manualSetupPage = new ManualSetupPage(parts, m_pageControl);
    m_terminalPage = new TerminalPage(parts, m_pageControl);
    m_productionPage = new ProductionPage(parts, m_pageControl);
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

void TFrmMain::buildHandlers()
{
    Session &parts = m_session.parts();
    // Before any page is shown, so the Manual Setup page's first show is seen.
    const AutoSetupTwins twins{m_autoSetupPage->topLimitRow(),  m_autoSetupPage->bottomLimitRow(),
                               m_autoSetupPage->dropoutRow(),   m_autoSetupPage->MinSetPoint(),
                               m_autoSetupPage->MaxSetPoint(),  m_autoSetupPage->SwitchClosed(),
                               m_autoSetupPage->SwitchOpen(),   m_autoSetupPage->GrpAutoSetup()};
    m_configuration =
        new ConfigurationControls(m_session, *m_manualSetupPage, twins, m_menu->optionItems(), this);
    m_terminalHandlers = new TerminalHandlers(m_session, *m_terminalPage, m_terminalLog,
                                              [this](const QString &text) { setStatusPanelText(1, text); }, this);
    m_productionHandlers = new ProductionCalibration(m_session, *m_productionPage, this);
    m_graphDisplay = new GraphDisplay(m_session, *m_graphPage, this);
    m_autoSetupView = new AutoSetupLiveView(parts, *m_autoSetupPage, this);
    m_healthView = new HealthView(parts, m_session.healthPoll(), *m_healthPage, this);
    m_autoSetupHandlers =
        new AutoSetupHandlers(parts, *m_autoSetupPage, *m_autoSetupView, m_configuration->writer(), this);
    m_configurationFiles = new ConfigurationFiles(m_session, *m_menu, *this);
    connect(m_terminalPage, &TerminalPage::viewChanged, this, [this](const TerminalHistory::View &view) {
        if (m_settings)
            m_settings->setTerminalView(view.timestamps, view.hexadecimal);
    });
}

QLabel *TFrmMain::buildStatusBar()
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
    auto *recordsWaiting = new QLabel(strip);
    recordsWaiting->setObjectName(QStringLiteral("RecordsWaiting"));
    recordsWaiting->setFrameShape(QFrame::Panel);
    recordsWaiting->setFrameShadow(QFrame::Sunken);
    recordsWaiting->hide();
    layout->addWidget(recordsWaiting);
    bar->addWidget(strip, 1);
    setStatusBar(bar);
    m_statusPanels[2]->setText(isWriteMode() ? WriteText : ReadOnlyText);
    return recordsWaiting;
}

void TFrmMain::connectMenu()
{
    const auto guarded = [this](QAction *item, void (TFrmMain::*handler)()) {
        connect(item, &QAction::triggered, this, [this, handler] { runGuarded(m_prompts, [this, handler] { (this->*handler)(); }); });
    };
    guarded(m_menu->Exit1(), &TFrmMain::Exit1Click);
    guarded(m_menu->AllowChanges(), &TFrmMain::AllowChangesClick);
    guarded(m_menu->About1(), &TFrmMain::About1Click);
    guarded(m_menu->Contents1(), &TFrmMain::Contents1Click);
    connect(m_menu->Setup1(), &QAction::triggered, this, [this] {
        runGuarded(m_prompts, [this] {
            if (m_comms)
                m_comms->SetupClick();
        });
    });
    connect(m_menu->DetectSensor1(), &QAction::triggered, this,
            [this] { runGuarded(m_prompts, m_session.detection().DetectSensor1Click()); });
    connect(m_menu->ReconnectAutomatically(), &QAction::toggled, this, [this](bool on) {
        m_session.reconnector().setEnabled(on);
        if (m_settings)
            m_settings->setReconnectAutomatically(on);
    });
}

ActionRecorder &TFrmMain::recorder() const
{
    return m_records->recorder();
}

void TFrmMain::SensorHistoryClick()
{
    m_records->SensorHistoryClick();
}

void TFrmMain::connectRecordings()
{
    const auto dialogs = [this]() -> FileDialogs & { return fileDialogs(); };
    m_readingRecording = new ReadingRecording(m_session.parts(), *m_menu->RecordReadings(), dialogs, this);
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

void TFrmMain::connectModel()
{
    const SessionModel &model = m_session.model();
    connect(&model, &SessionModel::captionChanged, this, &QWidget::setWindowTitle);
    connect(&model, &SessionModel::statusMessageChanged, this,
            [this](const QString &text) { setStatusPanelText(1, text); });
    connect(&model, &SessionModel::sensorPagesEnabledChanged, this, &TFrmMain::setSensorPagesEnabled);
    connect(&model, &SessionModel::restoreEnabledChanged, m_menu->RestoreSettings(), &QAction::setEnabled);
    connect(&model, &SessionModel::identityChanged, this, &TFrmMain::applyControlEffects);
    connect(&model, &SessionModel::readoutChanged, this, &TFrmMain::showReadout);
    connect(&model, &SessionModel::writeModeChanged, this, [this](bool write) {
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
    m_session.setPort(std::move(port));

    const auto opened =
        co_await PortOpener::openWorkingPort(m_session.link().port(), settings().storedPort(), m_prompts);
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
    m_comms = new TFrmComms(m_session, *this, this);
    emit portOpened();
    if (readStartupSettings())
        decideAdvancedMode();
    co_return true;
}

bool TFrmMain::readStartupSettings()
{
    bool read = true;
    try {
        settings().readStartupValues(m_startupValues);
    } catch (const std::exception &e) {
        m_prompts.errorReport(QString::fromUtf8(e.what()));
        read = false;
    }
    m_session.model().setInstallation(m_startupValues.ConfigOffset, m_startupValues.CalFac);
    return read;
}

void TFrmMain::decideAdvancedMode()
{
    const bool advanced = PasswordHash::matches(m_startupValues.PrivPword, settings().advancedWordHash());
    m_session.model().setAdvancedMode(advanced);
    setWindowTitle(advanced ? QStringLiteral("VerroLink - Advanced mode") : QStringLiteral("VerroLink - User mode"));
    m_pageControl->setPageVisible(m_productionPage, advanced);
    m_terminalPage->setAdvancedMode(advanced);
}

void TFrmMain::ShowPortSettings()
{
    const SerialPort &port = m_session.link().port();
    setStatusPanelText(0, PortOpener::portSettingsText(port.portNumber(), SerialPort::DataBits, port.parityName(),
                                                       SerialPort::StopBits, SerialPort::BaudRate));
}

void TFrmMain::showGraphDisplay()
{
    setActivePage(m_graphPage);
}

QCoro::Task<> TFrmMain::FormClose()
{
    setWindowTitle(QStringLiteral("VerroLink Closing..."));
    co_await m_session.close(CloseGrace);
    // The log is complete on the disk already; closing it is tidiness. A
    // recording has its last rows still to write.
    m_terminalLog.close();
    m_readingRecording->recorder().stop();
    // A port change whose detection failed is not kept.
    if (!(m_comms && m_comms->isPortChanging()) && m_session.link().hasPort()) {
        try {
            settings().writePort(m_session.link().port().portNumber());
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
    m_session.model().setWriteMode(m_menu->AllowChanges()->isChecked());
}

QCoro::Task<> TFrmMain::finishStartup()
{
    // A port error here must not leave the splash window standing: it is
    // reported and start-up carries on to the Graph Display page.
    try {
        co_await m_session.detection().startupDetection();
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
    m_session.model().setStartingUp(false);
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
    m_session.model().setActivePage(pageId(page));
    if (!byUser)
        return;
    emit pageChangedByUser();
    runGuarded(m_prompts, m_session.pageChange().PageControl1Change());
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
