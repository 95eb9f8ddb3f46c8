// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFrmMain.h"

#include "AutoSetupPage.h"
#include "CompactTabStyle.h"
#include "ConfigurationWiring.h"
#include "DetectionServices.h"
#include "GraphPage.h"
#include "HandlerGuard.h"
#include "HealthPage.h"
#include "MainMenu.h"
#include "ManualSetupPage.h"
#include "PasswordHash.h"
#include "PortOpener.h"
#include "ProductionPage.h"
#include "SerialPort.h"
#include "TFrmAbout.h"
#include "TerminalPage.h"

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

namespace {
const QString DesignCaption = QStringLiteral("VerroLink");
const QString ReadOnlyText = QStringLiteral("Read Only Mode");
const QString WriteText = QStringLiteral("Write Mode");
constexpr std::array<int, TFrmMain::StatusPanelCount> PanelWidths{130, 270, 40};
constexpr int CloseGraceMs = 2000;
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

    m_menu = std::make_unique<MainMenu>(*menuBar());
    buildPages();
    buildStatusBar();
    connectMenu();
    // The start-up directory is where the window was created from; the
    // switch-point marker pictures are looked up there.
    m_detection = std::make_unique<DetectionServices>(*this, QDir::currentPath());
    // Before any page is shown, so the Manual Setup page's first show is seen.
    wireConfigurationControls(*this);

    // The client area (pages and status bar) is fixed; the menu bar sits above it.
    const int menuHeight = menuBar()->heightForWidth(ClientWidth) > 0 ? menuBar()->heightForWidth(ClientWidth)
                                                                      : menuBar()->sizeHint().height();
    setFixedSize(ClientWidth, menuHeight + ClientHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFrmMain::~TFrmMain()
{
    setBusyCursor(false);
}

void TFrmMain::buildPages()
{
    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    // All six tabs, Production included, must fit the fixed window width
    // without scroll buttons.
    auto *tabStyle = new CompactTabStyle();
    tabStyle->setParent(m_pageControl->tabBar());
    m_pageControl->tabBar()->setStyle(tabStyle);
    m_pageControl->addTab(new GraphPage(m_session, m_pageControl), QStringLiteral("Graph Display"));
    m_pageControl->addTab(new AutoSetupPage(m_session, m_pageControl), QStringLiteral("Auto Setup"));
    m_pageControl->addTab(new HealthPage(m_session, m_pageControl), QStringLiteral("Health Check"));
    m_pageControl->addTab(new ManualSetupPage(m_session, m_pageControl), QStringLiteral("Manual Setup"));
    m_pageControl->addTab(new TerminalPage(m_session, m_pageControl), QStringLiteral("Terminal"));
    auto *production = new ProductionPage(m_session, m_pageControl);
    m_pageControl->addTab(production, QStringLiteral("Production"));
    m_pageControl->setTabVisible(m_pageControl->indexOf(production), false);
    m_pageControl->setCurrentIndex(0);
    setCentralWidget(m_pageControl);

    connect(m_pageControl, &QTabWidget::currentChanged, this, &TFrmMain::onCurrentPageChanged);
    ApplyAccessMode(false);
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
    bar->addWidget(strip, 1);
    setStatusBar(bar);
    m_statusPanels[2]->setText(m_writeMode ? WriteText : ReadOnlyText);
}

void TFrmMain::connectMenu()
{
    connect(m_menu->exitItem(), &QAction::triggered, this, [this] { runGuarded(m_prompts, [this] { Exit1Click(); }); });
    connect(m_menu->allowChanges(), &QAction::triggered, this,
            [this] { runGuarded(m_prompts, [this] { AllowChangesClick(); }); });
    connect(m_menu->about(), &QAction::triggered, this, [this] { runGuarded(m_prompts, [this] { About1Click(); }); });
    connect(m_menu->contents(), &QAction::triggered, this,
            [this] { runGuarded(m_prompts, [this] { Contents1Click(); }); });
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

bool TFrmMain::FormCreate(std::unique_ptr<SerialPort> port)
{
    setBusyCursor(true);
    QLocale::setDefault(QLocale::c());
    m_link.setPort(std::move(port));

    const auto opened = PortOpener::openWorkingPort(m_link.port(), settings().storedPort(), m_prompts);
    if (!opened) {
        QCoreApplication::processEvents();
        setBusyCursor(false);
        m_prompts.message(QStringLiteral("No working serial port found"), DesignCaption);
        return false;
    }
    m_keptPort = *opened;
    ShowPortSettings();
    emit portOpened();
    if (readStartupSettings())
        decideAdvancedMode();
    return true;
}

bool TFrmMain::readStartupSettings()
{
    try {
        settings().readStartupValues(m_startupValues);
    } catch (const std::exception &e) {
        m_prompts.errorReport(QString::fromUtf8(e.what()));
        m_state.ConfigOffset = m_startupValues.ConfigOffset;
        m_state.CalFac = m_startupValues.CalFac;
        return false;
    }
    m_state.ConfigOffset = m_startupValues.ConfigOffset;
    m_state.CalFac = m_startupValues.CalFac;
    return true;
}

void TFrmMain::decideAdvancedMode()
{
    m_advancedMode = PasswordHash::matches(m_startupValues.PrivPword, settings().advancedWordHash());
    setWindowTitle(m_advancedMode ? QStringLiteral("VerroLink - Advanced mode")
                                  : QStringLiteral("VerroLink - User mode"));
    if (!m_advancedMode)
        return;
    if (QWidget *production = page(QStringLiteral("TabSheet9")))
        m_pageControl->setTabVisible(m_pageControl->indexOf(production), true);
    if (QWidget *debug = findChild<QWidget *>(QStringLiteral("BtnPollDebug")))
        debug->setVisible(true);
}

void TFrmMain::ShowPortSettings()
{
    const SerialPort &port = m_link.port();
    setStatusPanelText(0, PortOpener::portSettingsText(port.portNumber(), SerialPort::DataBits, port.parityName(),
                                                       SerialPort::StopBits, SerialPort::BaudRate));
}

void TFrmMain::FormClose()
{
    setWindowTitle(QStringLiteral("VerroLink Closing..."));
    m_link.flags().TimeoutFired = true;
    m_flags.StrengthPaused = true;
    m_flags.HealthStop = true;
    m_flags.AutoSetupStop = true;
    m_flags.GraphRunning = false;
    m_link.stopCheckTimer();
    m_link.flags().WatchdogProbe = false;
    // Running loops see their flags within this grace period and end.
    m_link.delay(CloseGraceMs);
    if (!m_flags.PortChanging && m_link.hasPort()) {
        try {
            settings().writePort(m_link.port().portNumber());
        } catch (...) {
            // Closing goes on whatever the settings store says.
        }
    }
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    // A second close during the grace period waits for the first one.
    if (m_closing) {
        event->ignore();
        return;
    }
    m_closing = true;
    runGuarded(m_prompts, [this] { FormClose(); });
    m_closed = true;
    event->accept();
}

void TFrmMain::ApplyAccessMode(bool write)
{
    m_writeMode = write;
    if (m_statusPanels[2])
        m_statusPanels[2]->setText(write ? WriteText : ReadOnlyText);
    // Controls of pages not built yet, or not present, are simply skipped.
    for (const char *name : {"TabSheet4", "EDCentry", "Panel32", "GrpAutoSetup", "BtnProgram"}) {
        if (QWidget *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(write);
    }
    syncManualSetupTab();
    m_menu->restoreSettings()->setEnabled(write);
    m_menu->program()->setEnabled(write);
}

void TFrmMain::syncManualSetupTab()
{
    QWidget *manual = page(QStringLiteral("TabSheet4"));
    if (!manual)
        return;
    // A disabled current tab would make the tab widget jump to another page
    // behind the user's back; the page itself is disabled, and its tab
    // follows as soon as the user leaves it.
    const int index = m_pageControl->indexOf(manual);
    const bool enable = m_writeMode || m_pageControl->currentIndex() == index;
    const bool wasFromCode = m_pageChangeFromCode;
    m_pageChangeFromCode = true;
    m_pageControl->setTabEnabled(index, enable);
    m_pageChangeFromCode = wasFromCode;
    // The tab widget enables the page along with its tab; the mode decides.
    manual->setEnabled(m_writeMode);
}

void TFrmMain::AllowChangesClick()
{
    // The item ticks itself when chosen; the mode follows the tick.
    ApplyAccessMode(m_menu->allowChanges()->isChecked());
}

void TFrmMain::PageControl1Change()
{
    // Page switching and the live polls are wired in here.
}

void TFrmMain::startupDetection()
{
    // A port error here must not leave the splash window standing: it is
    // reported and start-up carries on to the Graph Display page.
    runGuarded(m_prompts, [this] { m_detection->detector().startupDetection(); });
}

void TFrmMain::finishStartup()
{
    startupDetection();
    setActivePage(page(QStringLiteral("TabSheet6")));
    m_flags.StartingUp = false;
    setBusyCursor(false);
}

void TFrmMain::onCurrentPageChanged()
{
    syncManualSetupTab();
    if (m_pageChangeFromCode)
        return;
    emit pageChangedByUser();
    runGuarded(m_prompts, [this] { PageControl1Change(); });
}

void TFrmMain::setActivePage(QWidget *page)
{
    if (!page)
        return;
    const bool wasFromCode = m_pageChangeFromCode;
    m_pageChangeFromCode = true;
    m_pageControl->setCurrentWidget(page);
    m_pageChangeFromCode = wasFromCode;
}

QWidget *TFrmMain::activePage() const
{
    return m_pageControl->currentWidget();
}

QWidget *TFrmMain::page(const QString &objectName) const
{
    for (int i = 0; i < m_pageControl->count(); ++i) {
        if (m_pageControl->widget(i)->objectName() == objectName)
            return m_pageControl->widget(i);
    }
    return nullptr;
}

bool TFrmMain::isPageTabVisible(QWidget *page) const
{
    const int index = m_pageControl->indexOf(page);
    return index >= 0 && m_pageControl->isTabVisible(index);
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

QAction *TFrmMain::menuItem(const QString &objectName) const
{
    return m_menu->item(objectName);
}

void TFrmMain::Exit1Click()
{
    close();
}

void TFrmMain::About1Click()
{
    TFrmAbout about(this);
    about.exec();
}

void TFrmMain::Contents1Click()
{
    // No help file is installed; the item stays disabled.
}

void TFrmMain::setBusyCursor(bool busy)
{
    if (busy == m_busyCursor)
        return;
    m_busyCursor = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
