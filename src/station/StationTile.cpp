// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationTile.h"

#include "StationSocket.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

/// The tile's colour says the outcome at a glance from across the bench.
QString colourOf(SocketState::State state)
{
    // There is no default case: NoSensor and Identifying leave the switch and share the grey at
    // the end, as would a state added without a case of its own.
    switch (state) {
    case SocketState::State::Passed:
        return QStringLiteral("#c8f0c8");
    case SocketState::State::Failed:
        return QStringLiteral("#f4c0c0");
    case SocketState::State::Aborted:
        return QStringLiteral("#f8dca8");
    case SocketState::State::Calibrating:
        return QStringLiteral("#cce0f8");
    case SocketState::State::Ready:
        return QStringLiteral("#ffffff");
    case SocketState::State::NoSensor:
    case SocketState::State::Identifying:
        break;
    }
    return QStringLiteral("#e4e4e4");
}

} // namespace

// The tile holds no socket and stays blank until show() is first called. Its widgets are children
// of the tile, so Qt deletes them with it.
StationTile::StationTile(QWidget *parent)
    : QFrame(parent)
    , m_port(new QLabel(this))
    , m_sensor(new QLabel(this))
    , m_state(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_figures(new QLabel(this))
    , m_calibrate(new QPushButton(QStringLiteral("Calibrate"), this))
{
    setObjectName(QStringLiteral("StationTile"));
    setFrameShape(QFrame::StyledPanel);
    m_port->setObjectName(QStringLiteral("LblPort"));
    m_sensor->setObjectName(QStringLiteral("LblSensor"));
    m_state->setObjectName(QStringLiteral("LblState"));
    m_progress->setObjectName(QStringLiteral("PbCalibration"));
    m_figures->setObjectName(QStringLiteral("LblFigures"));
    m_calibrate->setObjectName(QStringLiteral("BtnCalibrate"));
    QFont bold = m_port->font();
    bold.setBold(true);
    m_port->setFont(bold);
    m_state->setWordWrap(true);
    // The range is the number of samples in a calibration, so the bar's text reads as samples
    // taken out of samples needed.
    m_progress->setRange(0, SocketState::SampleCount);
    m_progress->setFormat(QStringLiteral("%v/%m"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_port);
    layout->addWidget(m_sensor);
    layout->addWidget(m_state);
    layout->addWidget(m_progress);
    layout->addWidget(m_figures);
    layout->addStretch(1);
    layout->addWidget(m_calibrate);
    // The click is only passed on: the tile does not know its index, which the window adds when it
    // connects this signal.
    connect(m_calibrate, &QPushButton::clicked, this, &StationTile::BtnCalibrateClicked);
}

// Rewrites every field from the socket's state, so it can be called after any change and in any
// order. With this name it hides QWidget::show() for calls made on a StationTile.
void StationTile::show(const StationSocket &socket)
{
    const SocketState &state = socket.state();
    m_port->setText(socket.port().name);
    // Without a sensor the state line says so; one line is enough.
    m_sensor->setText(state.present() ? QStringLiteral("%1  %2").arg(state.sensorId(), state.typeText()) : QString());
    m_state->setText(state.stateText());
    // Seen only while a calibration runs; in other states the layout gives its room to the rest of
    // the tile.
    m_progress->setVisible(state.state() == SocketState::State::Calibrating);
    m_progress->setValue(state.samples());
    QStringList figures;
    // Each figure is shown only when the state has it: both give "average error 0.5, factor 1.02",
    // and with neither the label is empty.
    if (state.averageError())
        figures << QStringLiteral("average error %1").arg(*state.averageError());
    if (state.factor())
        figures << QStringLiteral("factor %1").arg(*state.factor());
    m_figures->setText(figures.join(QStringLiteral(", ")));
    // The same test as in Station::calibrate, so the button is enabled just when the state would
    // accept a run.
    m_calibrate->setEnabled(state.canCalibrate());
    // A style sheet set again polishes the whole tile again: only when the colour changes.
    const QString colour = colourOf(state.state());
    if (colour != m_colour) {
        m_colour = colour;
        // The selector names the class, which keeps the colour to the tile itself and off its
        // labels and button; renaming the class means changing this text too.
        setStyleSheet(QStringLiteral("StationTile { background: %1; }").arg(colour));
    }
}
