// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuarnCompPlugin.h"

#include "QuarnCompWidget.h"
#include "TCompass.h"
#include "TEightCoilDisplay.h"
#include "TLinearDisplay.h"
#include "TQuarnWindsock.h"
#include "Tpgraph.h"

#include <utility>

namespace {

// Supplies Qt Designer with the set of painted controls. A table gives each control's class,
// object name, header, help texts, default size and factory function, and the plugin's constructor
// turns each row into a QuarnCompWidget, which answers Designer from that row. The factory is one
// template instantiated per control class, so the rows can hold it as plain function pointers of
// one common type.
template <typename Control>
QWidget *makeControl(QWidget *parent)
{
    // A parent takes ownership of the new control; with a null parent it belongs to the caller, as
    // for the sample that QuarnCompWidget::icon() makes.
    return new Control(parent);
}

// The default sizes are those the application's pages give the controls,
// so a form laid out in Designer looks as the controls will look in use.
QList<QuarnCompWidget::Description> descriptions()
{
    // Each row fills Description by position. The first five fields are all strings, so two of
    // them swapped would still compile and only show up wrong in Designer.
    return {
        {QStringLiteral("Tpgraph"), QStringLiteral("graph"), QStringLiteral("Tpgraph.h"),
         QStringLiteral("Scrolling strip chart"),
         QStringLiteral("A scrolling strip chart: add up to 16 coloured points with DataPoint, then "
                        "advance one step with Update. Line or stacked-bar drawing, grid, axes, and "
                        "a full scale raised to a multiple of Gradient."),
         QSize(377, 225), &makeControl<Tpgraph>},
        {QStringLiteral("TEightCoilDisplay"), QStringLiteral("eightCoilDisplay"),
         QStringLiteral("TEightCoilDisplay.h"), QStringLiteral("Rotary sensor dial"),
         QStringLiteral("A round dial for a rotary sensor: a needle or ball shows the output value "
                        "as an angle, thick ticks mark where the output range starts and ends, thin "
                        "ticks with \"O\" and \"C\" the open and closed switch points. Always square."),
         QSize(210, 210), &makeControl<TEightCoilDisplay>},
        {QStringLiteral("TLinearDisplay"), QStringLiteral("linearDisplay"),
         QStringLiteral("TLinearDisplay.h"), QStringLiteral("Value marker on a strip"),
         QStringLiteral("One value shown as a vertical marker on a white strip between Minimum and "
                        "Maximum, with captions under the strip's left end, middle and right end."),
         QSize(490, 73), &makeControl<TLinearDisplay>},
        {QStringLiteral("TCompass"), QStringLiteral("compass"), QStringLiteral("TCompass.h"),
         QStringLiteral("Compass rose with a needle"),
         QStringLiteral("A compass rose picture (plain, NSEW or ship's) with a needle at a bearing; "
                        "0 points up, 90 to the right."),
         QSize(150, 150), &makeControl<TCompass>},
        {QStringLiteral("TQuarnWindsock"), QStringLiteral("windsock"), QStringLiteral("TQuarnWindsock.h"),
         QStringLiteral("Compass fed by direction and magnitude samples"),
         QStringLiteral("A compass whose needle follows (direction, magnitude) samples, each one or "
                        "the average direction over a rolling window, with gusts over short runs of "
                        "samples."),
         QSize(150, 150), &makeControl<TQuarnWindsock>},
    };
}

} // namespace

QuarnCompPlugin::QuarnCompPlugin(QObject *parent)
    : QObject(parent)
{
    // The loop keeps the returned list alive until it ends, so each row can be moved out of it
    // instead of copied. The plugin is the parent of the widgets and deletes them; m_widgets holds
    // plain pointers for customWidgets().
    for (auto &description : descriptions())
        m_widgets.append(new QuarnCompWidget(std::move(description), this));
}
