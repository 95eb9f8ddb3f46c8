// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFrmComms.h"

#include "BusyIndicator.h"
#include "HandlerGuard.h"
#include "LinkError.h"
#include "PortHolder.h"
#include "PortMap.h"
#include "PortName.h"
#include "PortOpener.h"
#include "SensorSession.h"
#include "SerialPort.h"
#include "Waits.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

#include <optional>

TFrmComms::TFrmComms(SensorSession &session, PortHolder &holder, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_holder(holder)
{
    setObjectName(QStringLiteral("FrmComms"));
    setWindowTitle(QStringLiteral("Setup"));
    setModal(true);
    // A fixed dialog with its system menu and a minimise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    m_comport = new QListWidget(this);
    m_comport->setObjectName(QStringLiteral("Comport"));
    m_comport->setFixedSize(ListWidth, ListHeight);
    m_comport->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *networkLabel = new QLabel(QStringLiteral("&Network port:"), this);
    m_networkPort = new QLineEdit(this);
    m_networkPort->setObjectName(QStringLiteral("EdNetworkPort"));
    m_networkPort->setPlaceholderText(QStringLiteral("rfc2217://host:port"));
    m_networkPort->setToolTip(QStringLiteral("A serial device server: rfc2217://HOST:PORT (Telnet with COM port "
                                             "control) or socket://HOST:PORT (raw TCP)"));
    m_networkPort->setFixedWidth(EntryWidth);
    networkLabel->setBuddy(m_networkPort);

    m_setComms = new QPushButton(QStringLiteral("Set"), this);
    m_setComms->setObjectName(QStringLiteral("SetComms"));
    m_setComms->setFixedSize(ListWidth, ButtonHeight);
    m_setComms->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_comport);
    layout->addWidget(networkLabel);
    layout->addWidget(m_networkPort);
    layout->addWidget(m_setComms);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_setComms, &QPushButton::clicked, this, [this] { runGuarded(m_session.prompts(), SetCommsClick()); });
    // Enter in the entry is Set, as the entry is what it acts on then.
    connect(m_networkPort, &QLineEdit::returnPressed, m_setComms, &QPushButton::click);
    // Choosing a listed port means that one, not a name typed before.
    connect(m_comport, &QListWidget::itemClicked, m_networkPort, &QLineEdit::clear);
}

void TFrmComms::buildPortList()
{
    if (m_listed)
        return;
    m_listed = true;
    // The port the application holds counts as available, so it is listed.
    for (const int n : PortOpener::availablePorts(m_session.link().port()))
        m_comport->addItem(SerialPort::portName(n));
}

void TFrmComms::selectKeptPort()
{
    m_comport->clearSelection();
    m_comport->setCurrentItem(nullptr);
    const QString kept = SerialPort::portName(m_holder.keptPortNumber());
    for (int row = 0; row < m_comport->count(); ++row) {
        if (m_comport->item(row)->text() == kept) {
            m_comport->setCurrentRow(row);
            return;
        }
    }
}

void TFrmComms::selectPort(int n)
{
    const QString name = SerialPort::portName(n);
    int row = 0;
    while (row < m_comport->count() && m_comport->item(row)->text().mid(3).toInt() < n)
        ++row;
    if (row == m_comport->count() || m_comport->item(row)->text() != name)
        m_comport->insertItem(row, name);
    m_comport->clearSelection();
    m_comport->setCurrentRow(row);
}

bool TFrmComms::takeNetworkPort()
{
    const PortName name = PortName::parse(m_networkPort->text());
    if (!name.isValid() || !name.isNetwork()) {
        m_session.prompts().errorReport(name.isValid() ? QStringLiteral("'%1' is not a network port: enter "
                                                                 "rfc2217://HOST:PORT or socket://HOST:PORT")
                                                      .arg(name.text())
                                                : name.error());
        return false;
    }
    QSettings settings;
    const int n = PortMap::assign(name.text(), settings, PortOpener::LastListedPort);
    if (n == 0) {
        m_session.prompts().errorReport(QStringLiteral("Every port from COM1 to COM%1 is taken: %2 cannot have one")
                                     .arg(PortOpener::LastListedPort)
                                     .arg(name.text()));
        return false;
    }
    selectPort(n);
    m_networkPort->clear();
    return true;
}

void TFrmComms::SetupClick()
{
    buildPortList();
    selectKeptPort();
    // The size must be settled before the move, which centres the dialog using its own rectangle.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    open();
}

QCoro::Task<> TFrmComms::SetCommsClick()
{
    if (!m_networkPort->text().trimmed().isEmpty() && !takeNetworkPort())
        co_return;
    SensorLink &link = m_session.link();
    Session &session = m_session.parts();
    const QPointer<QPushButton> setComms = m_setComms;
    m_setComms->setEnabled(false);
    const auto ready = qScopeGuard([setComms] {
        if (setComms)
            setComms->setEnabled(true);
    });
    // The port chosen when Set was pressed.
    const QList<QListWidgetItem *> selected = m_comport->selectedItems();
    const std::optional<int> chosen =
        selected.isEmpty() ? std::nullopt : std::optional(selected.constFirst()->text().mid(3).toInt());
    const ActivityScope action = m_session.owner().begin(ActivityKind::UserAction, QStringLiteral("Port change"));
    if (!co_await action.acquire())
        co_return;
    const StopToken stop = action.stop();
    std::optional<BusyScope> busy(std::in_place, session.busy);
    m_session.model().leaveWriteMode();
    m_portChanging = true;
    session.check.stop();

    if (!chosen) {
        // Nothing chosen: the port stays as it is and is detected again.
        if (setComms)
            setComms->setEnabled(true);
        busy.reset();
    } else {
        const int n = *chosen;
        m_holder.setKeptPortNumber(n);
        std::optional<QString> failure;
        try {
            SerialPort &port = link.port();
            port.close();
            if (!co_await paceFor(PortSettle, stop))
                co_return;
            port.setPortNumber(n);
            m_holder.ShowPortSettings();
            if (!co_await paceFor(PortSettle, stop))
                co_return;
            link.reopen();
            // A network port is set up while this waits; one that refuses
            // or cannot be reached is told here as a port that would not
            // open, within a few seconds.
            if (co_await link.waitForLine(stop) != SensorLink::LineWait::Ready)
                co_return;
        } catch (const LinkError &e) {
            failure = e.message();
        }
        if (failure) {
            // Detection could only fail on a port that is not open; the
            // user learns why this one would not open and may pick another.
            busy.reset();
            m_session.prompts().errorReport(*failure);
            co_return;
        }
    }

    if (!co_await paceFor(PortSettle, stop))
        co_return;
    const bool detected = co_await m_session.detection().InterrogateSensor(false, stop);
    if (stop.cancelled())
        co_return;
    if (detected) {
        m_portChanging = false;
        // Detection restarts the watchdog; the Terminal page keeps it off
        // so that it never probes between typed commands.
        if (m_session.model().isActive(Page::Terminal))
            session.check.stop();
        else
            session.check.start();
        accept();
    }
    m_holder.showGraphDisplay();
}
