// SPDX-License-Identifier: GPL-3.0-or-later
#include "HealthPage.h"

#include "FormBuilder.h"
#include "ColorValue.h"
#include "Session.h"
#include "ReadoutLabel.h"
#include "Tpgraph.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Builds the widgets of the health page and hands them out through accessors; no readings are
// fetched or judged here. The constructor puts two columns into one panel: the strength group,
// with its colour key, chart and Pause button, and the read-outs, with the indicators, temperature
// and environmental test. The key is placed by pixel from the band table, so the table, the
// chart's fixed size and their shared top edge have to stay in step. Qt's parent-child ownership
// deletes the widgets, and the member pointers only refer to them.
struct KeyBand {
    const char *caption;
    QColor colour;
    int from;
    int to;
};

// Bands of strength, in pixels down from the graph's top edge (full scale at
// the top). Nothing classifies a reading into them: the key is read by eye.
const KeyBand keyBands[] = {
    {"too high", QColor(255, 0, 0), 0, 61},  {"high", QColor(128, 0, 128), 60, 86},
    {"good", QColor(0, 128, 0), 85, 151},    {"low", QColor(0, 0, 255), 150, 176},
    {"too low", QColor(0, 0, 0), 175, 218},
};

// Width in pixels of a colour strip; the captions start three pixels to the right of it, at x =
// 12.
constexpr int StripWidth = 9;

// Changes one role in a copy of the widget's palette and sets it back, so the other colours stay
// as they were.
void paintWith(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

/// A check box that shows a state but does not take clicks.
QCheckBox *indicator(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // Mouse and keyboard are shut out separately: this attribute stops clicks, and the focus
    // policy below stops the space bar from toggling the box. The box is not disabled for this, so
    // it isn't greyed, and setChecked still works from code.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

HealthPage::HealthPage(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TabHealth"));

    m_panel19 = new QFrame(this);
    m_panel19->setObjectName(QStringLiteral("Panel19"));
    auto *row = new QHBoxLayout(m_panel19);
    row->setContentsMargins(2, 4, 2, 2);
    row->setSpacing(4);
    // Top alignment keeps the group at its natural height, and the stretch of 0 against 1 gives
    // spare width to the read-outs.
    row->addWidget(buildStrengthGroup(m_panel19), 0, Qt::AlignTop);
    row->addWidget(buildReadouts(m_panel19), 1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_panel19);

    // Identification enables the panel for the sensor types that support it.
    m_panel19->setEnabled(false);
}

QGroupBox *HealthPage::buildStrengthGroup(QWidget *parent)
{
    QGroupBox *group = FormBuilder::group(parent, QStringLiteral("GrpStrength"), QStringLiteral("Activator Strength"));
    QGridLayout *grid = FormBuilder::grid(group);
    // The graph is wide for the page; the frame gives up its side margins.
    grid->setContentsMargins(2, 4, 2, 4);

    grid->addWidget(FormBuilder::label(group, QStringLiteral("LaKey"), QStringLiteral("Key")), 0, 0);
    // Aligned to the top of the same grid row as the graph, because the bands count their pixels
    // down from the graph's top edge.
    grid->addWidget(buildKey(group), 1, 0, Qt::AlignTop);

    m_strengthGraph = new Tpgraph(group);
    m_strengthGraph->setObjectName(QStringLiteral("StrengthGraph"));
    // A fixed size keeps the layout from stretching the chart, which would move its scale away
    // from the key's strips.
    m_strengthGraph->setFixedSize(GraphWidth, GraphHeight);
    m_strengthGraph->SetForeColor(ColorValue::Gray);
    m_strengthGraph->SetBackColor(ColorValue::White);
    m_strengthGraph->SetAxisColor(ColorValue::White);
    m_strengthGraph->SetRightYAxisColor(ColorValue::White);
    m_strengthGraph->SetStepSize(1);
    m_strengthGraph->SetGradient(100);
    m_strengthGraph->SetScale(2500);
    m_strengthGraph->SetAxisCentre(false);
    m_strengthGraph->SetRightYAxislines(false);
    m_strengthGraph->SetPenWidth(1);
    grid->addWidget(m_strengthGraph, 1, 1);

    // Its text changes with every reading, and the chart under it is
    // repainted as often.
    m_actPer = new ReadoutLabel(QStringLiteral("%"), m_strengthGraph);
    // The read-out is a child of the graph and in no layout, so it lies over the chart and keeps
    // the fixed place given by move().
    m_actPer->setObjectName(QStringLiteral("ActPer"));
    QFont bold = m_actPer->font();
    bold.setBold(true);
    m_actPer->setFont(bold);
    m_actPer->move(3, 2);

    m_btnPause = FormBuilder::button(group, QStringLiteral("BtnPause"), QStringLiteral("Pause"), 70);
    grid->addWidget(m_btnPause, 2, 1, Qt::AlignRight);
    return group;
}

// Places strips and captions by hand, without a layout, since their heights must match pixels of
// the graph. The key therefore has to work out its own size at the end.
QWidget *HealthPage::buildKey(QWidget *parent)
{
    auto *key = new QWidget(parent);
    key->setObjectName(QStringLiteral("StrengthKey"));
    int widest = 0;
    for (const KeyBand &band : keyBands) {
        auto *strip = new QFrame(key);
        // A plain child frame doesn't paint its Window colour unless it fills its background, so
        // without this the strip would be invisible.
        strip->setAutoFillBackground(true);
        paintWith(strip, QPalette::Window, band.colour);
        // Neighbouring bands share one pixel row: the first covers rows 0 to 60 and the second
        // starts at 60. The later strip is stacked on top, so no gap shows between the colours.
        strip->setGeometry(0, band.from, StripWidth, band.to - band.from);

        QLabel *label = FormBuilder::label(key, QString(), QLatin1String(band.caption));
        paintWith(label, QPalette::WindowText, band.colour);
        // A legend's small print, so that the graph and the read-outs fit beside it.
        QFont small = label->font();
        small.setPointSizeF(small.pointSizeF() - 1);
        label->setFont(small);
        // Measured after the smaller font is set, otherwise the caption would be centred and sized
        // for the wrong text height.
        const int height = label->sizeHint().height();
        // The caption is centred on its band: for the band from 60 to 86 the middle is 73, so a
        // label 14 pixels high starts at 66.
        const int middle = (band.from + band.to) / 2;
        label->setGeometry(StripWidth + 3, middle - height / 2, label->sizeHint().width(), height);
        widest = std::max(widest, label->sizeHint().width());
    }
    // Takes the height from the last band, so the table must stay ordered from top to bottom; a
    // lower band placed earlier would be cut off.
    key->setFixedSize(StripWidth + 3 + widest, keyBands[std::size(keyBands) - 1].to);
    return key;
}

QWidget *HealthPage::buildReadouts(QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(4);

    m_cbSensorFault = indicator(column, QStringLiteral("CbSensorFault"), QStringLiteral("Sensor fault"));
    m_cbActOut = indicator(column, QStringLiteral("CbActOut"), QStringLiteral("Activator in range"));
    layout->addWidget(m_cbSensorFault);
    layout->addWidget(m_cbActOut);

    QLabel *temperature = FormBuilder::label(column, QStringLiteral("LaTemp"), QStringLiteral("Approximate Temperature"));
    temperature->setWordWrap(true);
    layout->addWidget(temperature);
    m_edTemp = FormBuilder::entry(column, QStringLiteral("EdTemp"), 90);
    // Read-only rather than disabled, so the text can still be selected and copied.
    m_edTemp->setReadOnly(true);
    layout->addWidget(m_edTemp);

    QGroupBox *enviro =
        FormBuilder::group(column, QStringLiteral("GrpEnviro"), QStringLiteral("Environmental health"));
    auto *enviroLayout = new QVBoxLayout(enviro);
    enviroLayout->setContentsMargins(6, 4, 6, 6);
    enviroLayout->setSpacing(4);
    m_btnEnviro = FormBuilder::button(enviro, QStringLiteral("BtnEnviro"), QStringLiteral("Click to check"));
    m_testProgress = new QProgressBar(enviro);
    m_testProgress->setObjectName(QStringLiteral("TestProgress"));
    // A starting range only; the environmental test sets the maximum to its own sample count when
    // it starts.
    m_testProgress->setRange(0, 100);
    m_testProgress->setValue(0);
    m_testProgress->setTextVisible(false);
    m_testProgress->setFixedHeight(12);
    m_reEnviro = new QPlainTextEdit(enviro);
    m_reEnviro->setObjectName(QStringLiteral("ReEnviro"));
    m_reEnviro->setReadOnly(true);
    enviroLayout->addWidget(m_btnEnviro);
    enviroLayout->addWidget(m_testProgress);
    // The stretch here and on the group below gives the column's spare height to the result text.
    enviroLayout->addWidget(m_reEnviro, 1);
    layout->addWidget(enviro, 1);
    return column;
}
