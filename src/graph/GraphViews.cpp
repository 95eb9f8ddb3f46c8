// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphViews.h"

#include "ColorValue.h"
#include "DialSetup.h"
#include "GraphPage.h"
#include "GraphScale.h"
#include "RadioGroup.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionModel.h"
#include "TEightCoilDisplay.h"
#include "TLinearDisplay.h"
#include "Tpgraph.h"

#include <QLabel>

// Drives the page's run-time controls from the session's sensor state. create() makes the controls
// for the sensor type, prepareRun() makes them again if they no longer fit and sets their scale,
// and plot() then sends DataValue to the bar and to the dial or chart. For a linear sensor
// prepareRun() has to come before plot(), because it leaves the shift that plot() subtracts in
// m_shiftCounts. showSwitchState() works apart from this path, from the switch readings and
// levels.
GraphViews::GraphViews(Session &session, GraphPage &page)
    : m_session(session)
    , m_page(page)
{
}

bool GraphViews::isRotary() const
{
    return m_session.model.state().Type.IsRotary;
}

void GraphViews::setUpDial()
{
    // Without a dial there is nothing to set up, so callers need not check for one first.
    TEightCoilDisplay *dial = m_page.RotaryDial();
    if (!dial)
        return;
    const SessionModel &model = m_session.model;
    const DialSetup setup =
        DialSetup::from(model.state().Config, model.outputAsCount(), model.shiftPosition(), model.rangePosition());
    setup.applyTo(*dial);
}

void GraphViews::create()
{
    // A page shown again without having been hidden (a window shown anew)
    // gets fresh controls, not a second set over the first.
    m_page.freeRunControls();
    if (isRotary()) {
        m_page.createRotaryDial();
        setUpDial();
        TLinearDisplay &bar = *m_page.LinearDisplay1();
        bar.SetLeftLabel(QStringLiteral("0000"));
        bar.SetMiddleLabel(QString());
        bar.SetRightLabel(QStringLiteral("16384"));
    } else {
        m_page.createLinearControls();
    }
}

void GraphViews::free()
{
    m_page.freeRunControls();
}

void GraphViews::prepareRun()
{
    // The controls were made for the sensor known when the page was shown:
    // before the first detection at start-up, or before a detection from
    // the menu found another kind of sensor. A run shows the sensor that is
    // connected now.
    const bool fits = isRotary() ? m_page.RotaryDial() != nullptr : m_page.PositionGraph() != nullptr;
    if (!fits)
        create();

    TLinearDisplay &bar = *m_page.LinearDisplay1();
    if (isRotary()) {
        setUpDial();
        bar.SetMinimum(0);
        bar.SetMaximum(1024);
        bar.SetLeftLabel(QStringLiteral("0"));
        bar.SetMiddleLabel(QString());
        bar.SetRightLabel(QStringLiteral("1024"));
        return;
    }

    const SensorState &state = m_session.model.state();
    const std::optional<LinearGraphScale> scale = GraphScale::linearScale(
        m_session.model.rangePosition(), state.sensor().RangeScaleDivisor(), state.Config.Shift, state.sensor().PositionSpan());
    // A model without a linear scale plots against the scale already shown.
    if (!scale) {
        m_shiftCounts = 0;
        return;
    }
    m_shiftCounts = scale->ShiftCounts;
    if (Tpgraph *graph = m_page.PositionGraph())
        graph->SetScale(scale->HalfScale);
    if (QLabel *top = m_page.TopScaleLabel()) {
        top->setText(scale->TopScaleLabel);
        top->adjustSize();
    }
    if (QLabel *bottom = m_page.BottomScaleLabel()) {
        bottom->setText(scale->BottomScaleLabel);
        bottom->adjustSize();
    }
    bar.SetMinimum(-scale->HalfScale);
    bar.SetMaximum(scale->HalfScale);
    bar.SetLeftLabel(scale->barLeft);
    bar.SetMiddleLabel(scale->barMiddle);
    bar.SetRightLabel(scale->barRight);
}

void GraphViews::plot()
{
    // A rotary sensor's value comes limited to what the dial shows.
    const qint32 dataValue = m_session.model.state().DataValue;
    TLinearDisplay &bar = *m_page.LinearDisplay1();
    if (isRotary()) {
        bar.SetBar(dataValue);
        if (TEightCoilDisplay *dial = m_page.RotaryDial())
            dial->SetRaw(dataValue);
        return;
    }
    const qint32 value = GraphScale::plottedValue(dataValue, m_shiftCounts);
    bar.SetBar(value);
    if (Tpgraph *graph = m_page.PositionGraph()) {
        graph->DataPoint(ColorValue::Red, value);
        graph->Update();
    }
}

void GraphViews::showSwitchState(SwitchState::Shown shown)
{
    switch (shown) {
    case SwitchState::Shown::Open:
        m_page.RgSwitchStatus()->setItemIndex(0);
        break;
    case SwitchState::Shown::Closed:
        m_page.RgSwitchStatus()->setItemIndex(1);
        break;
    case SwitchState::Shown::Unchanged:
        break;
    }
}

void GraphViews::clearShown()
{
    if (isRotary()) {
        if (TEightCoilDisplay *dial = m_page.RotaryDial())
            dial->SetRaw(0);
    } else if (Tpgraph *graph = m_page.PositionGraph()) {
        // No Update() here, unlike resetChart(), so the old trace can stay visible until something
        // else repaints the chart.
        graph->Reset();
    }
}

void GraphViews::resetChart()
{
    // A dial holds no trace to empty, so it keeps its last value.
    if (isRotary())
        return;
    if (Tpgraph *graph = m_page.PositionGraph()) {
        graph->Reset();
        graph->Update();
    }
}
