// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphPage.h"

#include "ColorValue.h"
#include "PictureMenu.h"
#include "RadioGroup.h"
#include "Session.h"
#include "TEightCoilDisplay.h"
#include "TLinearDisplay.h"
#include "Tpgraph.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Builds the Graph Display page and keeps track of which controls exist on it. The constructor
// makes the permanent ones; the chart with its labels, or the dial, are added and freed at run
// time and held in QPointers that turn null when their control is deleted. Show and hide events
// are filtered into pageShown and pageHidden, which tell the page's handlers when it really comes
// or goes.
QPushButton *runButton(QWidget *page, const QString &name, const QString &caption, int left)
{
    auto *button = new QPushButton(caption, page);
    button->setObjectName(name);
    button->setGeometry(left, 316, 65, 17);
    // In a dialog, auto-default would let Enter press the focused button.
    button->setAutoDefault(false);
    return button;
}

// The labels beside the chart share the 32 pixels left of it: a four-digit
// scale and each word of "Zero count" must fit there, whatever the desktop's font.
QFont besideChartFont(const QFont &base)
{
    // The search stops at this size even if the texts still do not fit.
    constexpr int MinimumPixels = 7;
    QFont font = base;
    const auto fits = [](const QFont &f) {
        const QFontMetrics metrics(f);
        return metrics.horizontalAdvance(QStringLiteral("+0000")) <= 31
               && metrics.horizontalAdvance(QStringLiteral("count")) <= 27 && 2 * metrics.height() <= 28;
    };
    // Shrinks one pixel at a time: a 9-pixel font that is too wide tries 8, then 7, and stays
    // there. The start comes from QFontInfo because QFont::pixelSize() is -1 for a font set in
    // points. A base font that fits is returned unchanged.
    for (int pixels = QFontInfo(base).pixelSize(); !fits(font) && pixels > MinimumPixels;)
        font.setPixelSize(--pixels);
    return font;
}

QLabel *scaleLabel(QWidget *page, const QString &name, int top)
{
    auto *label = new QLabel(page);
    label->setObjectName(name);
    label->setFont(besideChartFont(page->font()));
    // adjustSize() measures the current text, so a sign and four digits go in first to give the
    // label room for a full scale value.
    label->setText(QStringLiteral("+0000"));
    label->move(0, top);
    label->adjustSize();
    // A child added to a page that is already visible stays hidden until it is shown explicitly.
    label->show();
    return label;
}

// Does nothing harmful for a control that was not created, since deleting null has no effect;
// freeRunControls() can therefore name them all, whichever kind of sensor is in use.
template<typename Control>
void freeControl(QPointer<Control> &control)
{
    // Gone at once, not at the next turn of the event loop: a running loop
    // must find the reference empty as soon as the page has gone.
    delete control.data();
    control.clear();
}

} // namespace

GraphPage::GraphPage(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TabSheet6"));

    m_panel3 = new QFrame(this);
    m_panel3->setObjectName(QStringLiteral("Panel3"));
    m_panel3->setGeometry(408, 0, 81, 225);
    m_rgSwitchStatus = new RadioGroup(QStringLiteral("Switch o/p"), {QStringLiteral("Open"), QStringLiteral("Closed")},
                                      m_panel3);
    m_rgSwitchStatus->setObjectName(QStringLiteral("RgSwitchStatus"));
    m_rgSwitchStatus->setGeometry(8, 40, 65, 145);
    // The switch state is shown, never chosen.
    m_panel3->setEnabled(false);

    m_linearDisplay1 = new TLinearDisplay(this);
    m_linearDisplay1->setObjectName(QStringLiteral("LinearDisplay1"));
    addPictureMenu(*m_linearDisplay1, QStringLiteral("bar.png"));
    m_linearDisplay1->setGeometry(0, 232, 490, 73);
    m_linearDisplay1->SetLeftLabel(QStringLiteral("Left"));
    m_linearDisplay1->SetMiddleLabel(QStringLiteral("Middle"));
    m_linearDisplay1->SetRightLabel(QStringLiteral("Right"));
    m_linearDisplay1->SetMaximum(100);
    m_linearDisplay1->setBarColor(ColorValue::Blue);

    // The left edges are 72 pixels apart, which leaves 7 between buttons 65 wide: Start ends at
    // 176 + 65 = 241 and Stop begins at 248.
    m_btnStartGraph = runButton(this, QStringLiteral("BtnStartGraph"), QStringLiteral("Start"), 176);
    m_btnStopGraph = runButton(this, QStringLiteral("BtnStopGraph"), QStringLiteral("Stop"), 248);
    m_btnResetGraph = runButton(this, QStringLiteral("BtnResetGraph"), QStringLiteral("Reset"), 320);
    m_btnCapture = runButton(this, QStringLiteral("BtnCapture"), QStringLiteral("Capture"), 392);
}

Tpgraph *GraphPage::PositionGraph() const
{
    return m_positionGraph;
}

QLabel *GraphPage::TopScaleLabel() const
{
    return m_topScaleLabel;
}

QLabel *GraphPage::BottomScaleLabel() const
{
    return m_bottomScaleLabel;
}

QLabel *GraphPage::ZeroLabel() const
{
    return m_zeroLabel;
}

TEightCoilDisplay *GraphPage::RotaryDial() const
{
    return m_rotaryDial;
}

// Expects that no chart exists yet. A second call would point the references at new controls,
// while the earlier ones stayed on the page as its children, out of reach of freeRunControls().
void GraphPage::createLinearControls()
{
    auto *graph = new Tpgraph(this);
    graph->setObjectName(QStringLiteral("PositionGraph"));
    graph->setGeometry(32, 0, 377, 225);
    graph->fitPictureToSize();
    graph->SetScale(600);
    graph->SetBackColor(ColorValue::White);
    graph->SetAxisColor(ColorValue::Black);
    graph->SetForeColor(ColorValue::Silver);
    graph->show();
    addPictureMenu(*graph, QStringLiteral("chart.png"));
    m_positionGraph = graph;

    m_topScaleLabel = scaleLabel(this, QStringLiteral("TopScaleLabel"), -1);
    m_bottomScaleLabel = scaleLabel(this, QStringLiteral("BottomScaleLabel"), 213);

    auto *zero = new QLabel(this);
    zero->setObjectName(QStringLiteral("ZeroLabel"));
    zero->setFont(besideChartFont(font()));
    zero->setWordWrap(true);
    zero->setText(QStringLiteral("Zero count"));
    // The width of 27 makes the text wrap between its two words; it is also the limit
    // besideChartFont() sets for "count".
    zero->setGeometry(0, 100, 27, 26);
    zero->show();
    m_zeroLabel = zero;
}

// As with the chart, an earlier dial must be freed first, because m_rotaryDial can refer to just
// one.
TEightCoilDisplay &GraphPage::createRotaryDial()
{
    auto *dial = new TEightCoilDisplay(this);
    dial->setObjectName(QStringLiteral("RotaryDial"));
    dial->move(100, 10);
    dial->resize(210, dial->height());
    // Squares itself now, so the setters that follow draw at the real size.
    dial->Resize();
    dial->show();
    addPictureMenu(*dial, QStringLiteral("dial.png"));
    m_rotaryDial = dial;
    return *dial;
}

void GraphPage::addPictureMenu(QWidget &control, const QString &name)
{
    // The saver is looked up when a picture is to be saved, not when the menu is made. The bar
    // display gets its menu in the constructor, before setPictureSaver() can be called, and still
    // uses the saver set later. With none set, the request is dropped.
    new PictureMenu(control, [this, name](const QImage &picture) {
        if (m_pictureSaver)
            m_pictureSaver(picture, name);
    });
}

void GraphPage::freeRunControls()
{
    freeControl(m_rotaryDial);
    freeControl(m_positionGraph);
    freeControl(m_topScaleLabel);
    freeControl(m_bottomScaleLabel);
    freeControl(m_zeroLabel);
}

bool GraphPage::hasRunControls() const
{
    // One remaining control is enough for true, so a chart without its labels still counts.
    return m_rotaryDial || m_positionGraph || m_topScaleLabel || m_bottomScaleLabel || m_zeroLabel;
}

void GraphPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window restored from the taskbar shows its pages again spontaneously.
    if (!event->spontaneous())
        emit pageShown();
}

void GraphPage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Only a page switch hides the page itself; a minimised window hides it
    // spontaneously, a closing one hides it with the window.
    if (!event->spontaneous() && isHidden())
        emit pageHidden();
}
