// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFrmStation.h"

#include "RecordStore.h"
#include "Station.h"
#include "StationSocket.h"
#include "StationTile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

/// A square-ish grid: 1, 2x2, 3x3 or 4x4 for up to 16 sockets.
int columnsFor(int sockets)
{
    // Five sockets give a root of about 2.24 and so three columns. No sockets count as one, so
    // rebuildTiles never divides by zero.
    return std::max(1, int(std::ceil(std::sqrt(double(std::max(sockets, 1))))));
}

} // namespace

// m_store must be declared before m_station: members are initialised in the order of their
// declaration, and the station is given the store's raw pointer. Destruction runs the other way,
// so the station goes before its store.
TFrmStation::TFrmStation(std::unique_ptr<RecordStore> store, QWidget *parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_station(std::make_unique<Station>(m_store.get()))
    , m_ports(new QLineEdit(this))
    , m_applyPorts(new QPushButton(QStringLiteral("&Use Ports"), this))
    , m_calibrateOnPlugIn(new QCheckBox(QStringLiteral("Calibrate when a sensor is plugged in"), this))
    , m_calibrateAll(new QPushButton(QStringLiteral("Calibrate &All"), this))
    , m_counts(new QLabel(this))
    , m_problem(new QLabel(this))
    , m_countsProblem(new QLabel(this))
    , m_grid(new QGridLayout)
{
    setObjectName(QStringLiteral("TFrmStation"));
    // Closing only hides the window; the object stays for its owner, and closeStation can still
    // emit closed() after the close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const QString name = m_station->stationName();
    setWindowTitle(name.isEmpty() ? TitlePrefix : QStringLiteral("%1 - %2").arg(TitlePrefix, name));
    m_ports->setObjectName(QStringLiteral("EdStationPorts"));
    m_ports->setPlaceholderText(QStringLiteral("ports: 1, 2, COM3, /dev/ttyUSB0 ..."));
    m_applyPorts->setObjectName(QStringLiteral("BtnUsePorts"));
    m_calibrateOnPlugIn->setObjectName(QStringLiteral("CbCalibrateOnPlugIn"));
    m_calibrateAll->setObjectName(QStringLiteral("BtnCalibrateAll"));
    m_counts->setObjectName(QStringLiteral("LblDayCounts"));
    m_problem->setObjectName(QStringLiteral("LblStationProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #a00000;"));
    m_countsProblem->setObjectName(QStringLiteral("LblCountsProblem"));
    m_countsProblem->setWordWrap(true);
    m_countsProblem->setStyleSheet(m_problem->styleSheet());
    m_countsProblem->hide();

    auto *portsRow = new QHBoxLayout;
    auto *portsLabel = new QLabel(QStringLiteral("&Ports:"), this);
    // The buddy makes the label's shortcut, Alt+P, move the focus to the port field.
    portsLabel->setBuddy(m_ports);
    portsRow->addWidget(portsLabel);
    portsRow->addWidget(m_ports, 1);
    portsRow->addWidget(m_applyPorts);
    auto *actions = new QHBoxLayout;
    actions->addWidget(m_calibrateAll);
    actions->addWidget(m_calibrateOnPlugIn);
    actions->addStretch(1);
    actions->addWidget(m_counts);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(portsRow);
    layout->addLayout(actions);
    layout->addLayout(m_grid, 1);
    layout->addWidget(m_problem);
    layout->addWidget(m_countsProblem);
    // Tab follows the rows as they are seen; the tiles' buttons come after.
    setTabOrder(m_ports, m_applyPorts);
    setTabOrder(m_applyPorts, m_calibrateAll);
    setTabOrder(m_calibrateAll, m_calibrateOnPlugIn);

    const bool onPlugIn = m_settings.value(QLatin1String(CalibrateOnPlugInKey), false).toBool();
    // setChecked does not emit clicked, so loading the setting does not write it back; the station
    // therefore has to be told separately.
    m_calibrateOnPlugIn->setChecked(onPlugIn);
    m_station->setCalibrateOnPlugIn(onPlugIn);

    connect(m_calibrateAll, &QPushButton::clicked, this, &TFrmStation::BtnCalibrateAllClick);
    connect(m_applyPorts, &QPushButton::clicked, this, &TFrmStation::BtnApplyPortsClick);
    connect(m_ports, &QLineEdit::returnPressed, this, &TFrmStation::BtnApplyPortsClick);
    connect(m_calibrateOnPlugIn, &QCheckBox::clicked, this, &TFrmStation::CbCalibrateOnPlugInClick);
    connect(m_station.get(), &Station::socketsChanged, this, &TFrmStation::rebuildTiles);
    connect(m_station.get(), &Station::socketChanged, this, &TFrmStation::showSocket);
    connect(m_station.get(), &Station::countsChanged, this, &TFrmStation::showCounts);
    connect(m_station.get(), &Station::problem, this, &TFrmStation::showProblem);
    connect(m_station.get(), &Station::countsProblem, this, [this](const QString &message) {
        m_countsProblem->setText(message);
        m_countsProblem->setVisible(!message.isEmpty());
    });
    // The station was built before these connections were made, so its present counts and sockets
    // are fetched by hand once.
    showCounts(m_station->counts());
    rebuildTiles();
    resize(900, 600);
}

TFrmStation::~TFrmStation() = default;

QList<StationPort> TFrmStation::storedPorts()
{
    // No error is asked for here: a stored text with one bad entry gives an empty list, as if
    // nothing had been stored.
    return StationPort::parseList(QSettings().value(QLatin1String(PortsKey)).toString());
}

void TFrmStation::usePorts(const QList<StationPort> &ports)
{
    // Fills the field and applies the ports but leaves the stored setting alone; only
    // BtnApplyPortsClick writes it.
    m_ports->setText(StationPort::joinNames(ports));
    m_station->carry(applyPorts(ports));
}

void TFrmStation::showProblem(const QString &message)
{
    // There is one line for these messages, so a new one replaces the last, and it stays until
    // ports are applied again.
    m_problem->setText(message);
}

void TFrmStation::BtnApplyPortsClick()
{
    QString error;
    const QList<StationPort> ports = StationPort::parseList(m_ports->text(), &error);
    // On a bad entry the sockets in use and the stored setting stay as they are. An empty field is
    // no error: it gives an empty list, which closes every socket.
    if (!error.isEmpty()) {
        m_problem->setText(error);
        return;
    }
    m_problem->clear();
    // This only tells the operator; the cut is made in Station::setPorts. With 20 ports entered,
    // all 20 are stored and the first 16 opened.
    if (ports.size() > Station::MaxSockets)
        m_problem->setText(QStringLiteral("A station has at most %1 sockets; the first %1 are used.")
                               .arg(Station::MaxSockets));
    m_settings.setValue(QLatin1String(PortsKey), StationPort::joinNames(ports));
    m_station->carry(applyPorts(ports));
}

QCoro::Task<> TFrmStation::applyPorts(QList<StationPort> ports)
{
    // Keeps Calibrate All off while the old sockets close and the new ones are made, even if a
    // socket reports a change in between.
    m_applying = true;
    m_applyPorts->setEnabled(false);
    showCalibrateAll();
    co_await m_station->setPorts(std::move(ports));
    // If the window began to close during the wait, the controls stay disabled.
    if (m_closing)
        co_return;
    m_applying = false;
    m_applyPorts->setEnabled(true);
    showCalibrateAll();
}

void TFrmStation::BtnCalibrateAllClick()
{
    m_station->calibrateAll();
}

void TFrmStation::CbCalibrateOnPlugInClick(bool checked)
{
    // Takes effect from the next identification; a sensor already waiting in its socket is not
    // started by ticking the box.
    m_station->setCalibrateOnPlugIn(checked);
    m_settings.setValue(QLatin1String(CalibrateOnPlugInKey), checked);
}

void TFrmStation::rebuildTiles()
{
    // A deleted widget takes itself out of its layout, so the grid needs no clearing of its own.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    const int count = int(m_station->sockets().size());
    const int columns = columnsFor(count);
    // Rounds up: five tiles in three columns give (5 + 2) / 3 = 2 rows.
    const int rows = (count + columns - 1) / std::max(columns, 1);
    // Every tile the same size, whatever its texts.
    for (int c = 0; c < Station::MaxSockets; ++c) {
        // The grid remembers the stretch of columns and rows no longer used, so all of them are
        // set each time. Otherwise going from 16 sockets to four would leave the two empty columns
        // taking half the width.
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
        m_grid->setRowStretch(c, c < rows ? 1 : 0);
    }
    for (int i = 0; i < count; ++i) {
        auto *tile = new StationTile(this);
        // Fills row by row: with three columns, tile 4 lands in row 1, column 1, counted from 0.
        m_grid->addWidget(tile, i / columns, i % columns);
        // The index can be captured by value because the tiles are built anew whenever the sockets
        // change, and the connection goes with its tile.
        connect(tile, &StationTile::BtnCalibrateClicked, this, [this, i] { m_station->calibrate(i); });
        m_tiles << tile;
        // Fills the tile now, since a socket's signals tell only of later changes.
        showSocket(i);
    }
    showCalibrateAll();
}

void TFrmStation::showSocket(int index)
{
    // The index comes from the station's list, so it is checked against the tiles there are now.
    // Any change in one socket may alter whether some sensor is ready, hence the update that
    // follows.
    if (index >= 0 && index < m_tiles.size())
        m_tiles.at(index)->show(*m_station->sockets().at(size_t(index)));
    showCalibrateAll();
}

void TFrmStation::showCalibrateAll()
{
    // Only a ready sensor is taken: with none, the button would do nothing.
    const auto &sockets = m_station->sockets();
    const bool anyReady = std::any_of(sockets.cbegin(), sockets.cend(), [](const auto &s) { return s->state().isReady(); });
    m_calibrateAll->setEnabled(anyReady && !m_applying && !m_closing);
}

void TFrmStation::showCounts(const DayCounts &counts)
{
    m_counts->setText(counts.text());
}

void TFrmStation::closeEvent(QCloseEvent *event)
{
    // Only the close() made by closeStation's timer, after the sessions have ended, gets through
    // here.
    if (m_closed) {
        event->accept();
        return;
    }
    // The window stays until every session has ended, so that no factor is
    // cut in half; the second close comes from closeStation.
    event->ignore();
    // Further attempts to close while the sessions are ending are ignored like the first, but do
    // not start closeStation again.
    if (!m_closing)
        m_station->carry(closeStation());
}

QCoro::Task<> TFrmStation::closeStation()
{
    // Set before the wait, so that a second closeEvent and an applyPorts that resumes meanwhile
    // both see it.
    m_closing = true;
    // Disables every control in the window, so nothing new can be started by hand while the
    // sessions end.
    setEnabled(false);
    co_await m_station->close();
    // Has to be set before the timer's close(), or closeEvent would refuse that one as well and
    // the window would stay open.
    m_closed = true;
    // Idle sessions end at once, still inside the first close, which Qt
    // does not let a second one into: the second comes from the loop.
    QTimer::singleShot(0, this, [this] {
        // close() runs closeEvent within the call, so the window has been closed by the time
        // closed() is emitted.
        close();
        emit closed();
    });
}
