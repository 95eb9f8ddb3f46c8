// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFrmMain.h"

#include "AutoSetupPage.h"
#include "ConfigReadout.h"
#include "ControlEffects.h"
#include "FramePacer.h"
#include "GraphPage.h"
#include "HandlerGuard.h"
#include "HelpMenu.h"
#include "MainMenu.h"
#include "MarkerPictures.h"
#include "PageControl.h"
#include "PasswordHash.h"
#include "PictureFiles.h"
#include "PortOpener.h"
#include "QtFileDialogs.h"
#include "ReadingRecording.h"
#include "RecordsStatus.h"
#include "SerialPort.h"
#include "StationOpener.h"
#include "StatusPanels.h"
#include "TFrmComms.h"
#include "TerminalHandlers.h"
#include "TerminalPage.h"
#include "TerminalPreferences.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

namespace {
const QString DesignCaption = QStringLiteral("VerroLink");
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
    m_statusPanels = std::make_unique<StatusPanels>(*this);
    connectMenu();
    connectModel();
    buildHandlers();
    m_records = new RecordsStatus(m_session, m_statusPanels->recordsWaiting(), *m_menu->SensorHistory(),
                                  [this]() -> FileDialogs & { return fileDialogs(); }, *this);
    m_stationOpener = new StationOpener(*m_menu->ProductionStation(), this);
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
    delete m_comms;
    m_handlers.reset();
    delete takeCentralWidget();
    endStartupBusy();
}

void TFrmMain::buildPages()
{
    m_pages = std::make_unique<MainPages>(m_session.parts(), *m_pictures, *this);
    setCentralWidget(&m_pages->control());
    connect(&m_pages->control(), &PageControl::activePageChanged, this, &TFrmMain::onActivePageChanged);
}

void TFrmMain::buildHandlers()
{
    m_handlers = std::make_unique<PageHandlers>(m_session, *m_pages, *m_menu, m_terminalLog,
                                                [this](const QString &text) { setStatusPanelText(1, text); }, *this);
    TerminalPreferences::follow(terminalPage(), terminalHandlers().commands(), [this] { return m_settings.get(); },
                                this);
}

void TFrmMain::connectMenu()
{
    const auto guarded = [this](QAction *item, void (TFrmMain::*handler)()) {
        connect(item, &QAction::triggered, this, [this, handler] { runGuarded(m_prompts, [this, handler] { (this->*handler)(); }); });
    };
    guarded(m_menu->Exit1(), &TFrmMain::Exit1Click);
    guarded(m_menu->AllowChanges(), &TFrmMain::AllowChangesClick);
    HelpMenu::connect(*m_menu, m_prompts, *this);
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

void TFrmMain::connectRecordings()
{
    const auto dialogs = [this]() -> FileDialogs & { return fileDialogs(); };
    m_readingRecording = new ReadingRecording(m_session.parts(), *m_menu->RecordReadings(), dialogs, this);
    m_pictureFiles = std::make_unique<PictureFiles>(m_prompts, dialogs);
    const auto savePicture = [this](const QImage &picture, const QString &name) {
        runGuarded(m_prompts, m_pictureFiles->savePicture(picture, name));
    };
    graphPage().setPictureSaver(savePicture);
    m_records->setPictureSaver(savePicture);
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
    m_pages->setSensorPagesEnabled(enabled);
}

void TFrmMain::applyControlEffects(const ControlEffects &effects)
{
    m_pages->applyControlEffects(effects);
    m_menu->applyControlEffects(effects);
}

void TFrmMain::showReadout(const ConfigReadout &readout)
{
    m_menu->showOptionTicks(readout.ticks);
    m_pages->showManualReadout(readout);
    // A marker picture that cannot be read is the platform's file error.
    runGuarded(m_prompts, [this, &readout] { autoSetupPage().showReadout(readout); });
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
    TerminalPreferences::restore(terminalPage(), terminalHandlers().commands(), settings());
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
    m_pages->setAdvancedMode(advanced);
    m_menu->offerProductionStation(advanced);
}

void TFrmMain::ShowPortSettings()
{
    const SerialPort &port = m_session.link().port();
    setStatusPanelText(0, PortOpener::portSettingsText(port.portNumber(), SerialPort::DataBits, port.parityName(),
                                                       SerialPort::StopBits, SerialPort::BaudRate));
}

void TFrmMain::showGraphDisplay()
{
    setActivePage(&graphPage());
}

QCoro::Task<> TFrmMain::FormClose()
{
    setWindowTitle(QStringLiteral("VerroLink Closing..."));
    co_await m_session.close(CloseGrace);
    // The log is complete on the disk already; closing it is tidiness. A
    // recording has its last rows still to write.
    m_terminalLog.close();
    m_readingRecording->recorder().stop();
    co_await m_records->closeRecords();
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
    m_statusPanels->showAccessMode(write);
    m_pages->applyAccessMode(write);
    m_menu->applyAccessMode(write);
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
    setActivePage(&graphPage());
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
    return m_pages->control().setActivePage(page);
}

QWidget *TFrmMain::activePage() const
{
    return m_pages->control().activePage();
}

Page TFrmMain::pageId(const QWidget *page) const
{
    return m_pages->pageId(page);
}

QString TFrmMain::statusPanelText(int index) const
{
    return m_statusPanels->text(index);
}

void TFrmMain::setStatusPanelText(int index, const QString &text)
{
    m_statusPanels->setText(index, text);
}

void TFrmMain::Exit1Click()
{
    close();
}
