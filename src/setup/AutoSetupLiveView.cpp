// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSetupLiveView.h"

#include "AutoSetupBar.h"
#include "AutoSetupPage.h"
#include "AutoSetupRules.h"
#include "ColorValue.h"
#include "ImageBox.h"
#include "LivePass.h"
#include "Session.h"
#include "SessionModel.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// Draws the sensor's live position as a vertical line on the page's bar and keeps the Program
// button in step with the markers. The model's poll signals drive it, filtered to the Auto Setup
// page: a new poll clears the bar, the start of a pass judges the button, and the end of a pass
// moves the line. The last drawn position and x are kept together, and the capture buttons read
// them.
MarkerState markerState(const QLabel *marker)
{
    return {!marker->isHidden(), marker->x()};
}

} // namespace

AutoSetupLiveView::AutoSetupLiveView(Session &session, AutoSetupPage &page, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_page(page)
{
    const SessionModel &model = m_session.model;
    connect(&model, &SessionModel::livePollBegan, this, [this](Page page) {
        if (page == Page::AutoSetup)
            pollBegan();
    });
    connect(&model, &SessionModel::livePassBegan, this, [this](Page page) {
        if (page == Page::AutoSetup)
            updateProgramButton();
    });
    connect(&model, &SessionModel::livePassEnded, this, [this](const LivePass &pass) {
        if (pass.page == Page::AutoSetup)
            show(pass);
    });
}

void AutoSetupLiveView::pollBegan()
{
    // Kept for the whole poll, so every pass scales by the same span.
    m_span = m_session.model.sensor().PositionSpan();
    m_page.SimBar()->picture().fill(Qt::white);
    m_page.SimBar()->refresh();
    m_lastPosition = 0;
    m_lastBarX = 0;
}

void AutoSetupLiveView::show(const LivePass &)
{
    const SensorState &state = m_session.model.state();
    const qint32 position = state.Live.Position;
    const int x = AutoSetupBar::lineX(position, m_span, state.Type.IsRotary, m_page.SimBar()->picture().width());
    // Returning here leaves the stored position and x untouched, so they go on describing the line
    // that is visible.
    if (!AutoSetupBar::needsRedraw(x, m_lastBarX))
        return;
    // The old line is painted over in white. A redraw means at least 3 pixels of movement, so the
    // two three-pixel lines do not overlap.
    drawLine(m_lastBarX, ColorValue::White);
    const Sensor &sensor = state.sensor();
    drawLine(x, AutoSetupBar::lineColour(position, sensor.ActivatorRangeMin(), sensor.ActivatorRangeMax()));
    m_page.SimBar()->refresh();
    m_lastPosition = position;
    m_lastBarX = x;
}

void AutoSetupLiveView::updateProgramButton()
{
    // Read-only mode leaves the button as it is.
    if (!m_page.writeMode())
        return;
    const AutoSetupMarkers markers{markerState(m_page.MinSetPoint()), markerState(m_page.MaxSetPoint()),
                                   markerState(m_page.SwitchClosed()), markerState(m_page.SwitchOpen())};
    const bool enabled = AutoSetupRules::programEnabled(markers, m_session.model.state().Type.IsRotary);
    // Set only on a change, sparing the button a needless update at each pass.
    if (m_page.BtnProgram()->isEnabled() != enabled)
        m_page.BtnProgram()->setEnabled(enabled);
}

void AutoSetupLiveView::drawLine(int x, int colour)
{
    // A three-pixel pen centred on x, from LineTop down to LineBottom.
    QPainter painter(&m_page.SimBar()->picture());
    // For x = 100 and a width of 3 the filled columns are 99 to 101.
    painter.fillRect(x - PenWidth / 2, LineTop, PenWidth, LineBottom - LineTop, ColorValue::toQColor(colour));
}
