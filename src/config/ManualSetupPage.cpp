// SPDX-License-Identifier: GPL-3.0-or-later
#include "ManualSetupPage.h"

#include "ConfigReadout.h"
#include "EntryPaint.h"
#include "FormBuilder.h"
#include "Session.h"
#include "SessionModel.h"
#include "UpDown.h"
#include "VoltsEntry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the page's groups in the constructor and later refreshes their controls from a
// configuration read-out. The Set buttons get no action here; handlers elsewhere reach the
// controls through the getters. Range and shift also feed the session model: a change of either
// entry's text pushes the matching up-down's position there, so a read-out that changes those
// texts updates the model too. The build functions must run before those connections are made,
// because they create the controls the connections use.
void showUpDown(UpDown *upDown, QLineEdit *entry, const ConfigReadout::UpDownValue &value)
{
    // The up-down takes the position first and writes it into the entry; the
    // entry then gets the value's own text, which is what the user sees.
    upDown->setPosition(value.position);
    entry->setText(value.text);
}

// Fills both forms of a limit, whichever one the row is showing, so the hidden form holds the same
// read-out when the layout changes between volts and percent.
void showLimit(const OutputLimitRow &row, const ConfigReadout::LimitValue &value)
{
    row.percentUpDown->setPosition(value.percent);
    row.voltsEntry->setText(value.volts);
}

// Gives the integer rows' buttons one caption and width; just the parent and the object name
// differ.
QPushButton *setButton(QWidget *parent, const char *name)
{
    return FormBuilder::button(parent, QLatin1String(name), QStringLiteral("Set"), FormBuilder::SetButtonWidth);
}

} // namespace

// The control pointers are null until the build functions have assigned them, so anything that
// uses a control has to come after both columns are filled.
ManualSetupPage::ManualSetupPage(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TabSheet4"));

    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(buildSerialGroup());
    left->addWidget(buildSwitchGroup());
    left->addWidget(buildActivatorGroup());
    // The stretch at the end takes the spare height, which keeps the groups together at the top of
    // the column.
    left->addStretch(1);

    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(buildOutputGroup());
    right->addWidget(buildVeeGroup());
    right->addStretch(1);

    // Giving the layout this page as parent installs it, and adding the two columns hands their
    // ownership over to it. With stretch 1 against 0, a wider window widens the left column while
    // the right one keeps its preferred width.
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(4, 4, 4, 4);
    columns->setSpacing(4);
    columns->addLayout(left, 1);
    columns->addLayout(right, 0);

    // Write mode enables the page; the application starts read-only.
    setEnabled(false);

    // The graph takes its scale and the dial its setup from these two
    // up-downs; they reach it through the model, as the entries change.
    connect(m_edRange, &QLineEdit::textChanged, this,
            [this] { m_session.model.setRangePosition(qint16(m_udRange->position())); });
    // The model gets the up-down's position, not the parsed text, so the position must be current
    // before the text changes; showUpDown keeps that order. The narrowing to qint16 loses nothing
    // within the bounds in use, which run from -8192 up to 16384.
    connect(m_edShift, &QLineEdit::textChanged, this,
            [this] { m_session.model.setShiftPosition(qint16(m_udShift->position())); });
}

QGroupBox *ManualSetupPage::buildSerialGroup()
{
    QGroupBox *group = FormBuilder::group(this, QStringLiteral("GrpSerialOutput"), QStringLiteral("Serial Output"));
    QGridLayout *grid = FormBuilder::grid(group);

    // Kept as a member because the caption changes later: OptionMenus sets it to "Full scale" for
    // a rotary sensor.
    m_label1 = FormBuilder::label(group, QStringLiteral("Label1"), QStringLiteral("Range"));
    // Starts without text and takes "(degrees)" when a rotary sensor's values are shown in
    // degrees.
    m_lblRange = FormBuilder::label(group, QStringLiteral("lblRange"), QString());
    m_edRange = FormBuilder::entry(group, QStringLiteral("EdRange"));
    // These are starting bounds. OptionMenus narrows them for a rotary sensor, for example to 10
    // to 360 in degrees.
    m_udRange = FormBuilder::upDown(group, QStringLiteral("UDRange"), m_edRange, 0, 32767);
    m_btnSetRange = setButton(group, "BtnSetRange");
    addIntegerRow(grid, 0, m_label1, m_lblRange, m_edRange, m_udRange, m_btnSetRange);

    m_lblShift = FormBuilder::label(group, QStringLiteral("lblShift"), QString());
    m_edShift = FormBuilder::entry(group, QStringLiteral("EdShift"));
    // The signed bounds suit a linear sensor; a rotary sensor's shift starts at 0 instead, set
    // when the page is shown.
    m_udShift = FormBuilder::upDown(group, QStringLiteral("UDShift"), m_edShift, -8192, 8191);
    m_btnSetShift = setButton(group, "BtnSetShift");
    addIntegerRow(grid, 1, FormBuilder::label(group, QStringLiteral("LaShift"), QStringLiteral("Shift")), m_lblShift,
                  m_edShift, m_udShift, m_btnSetShift);

    m_eDataFilter = FormBuilder::entry(group, QStringLiteral("EDataFilter"));
    // Read-only stops typing but not setText(), so the filter is changed through its up-down,
    // within 0 to 3, and a read-out can still fill the entry.
    m_eDataFilter->setReadOnly(true);
    m_udDataFilter = FormBuilder::upDown(group, QStringLiteral("UDDataFilter"), m_eDataFilter, 0, 3);
    m_btnSetFilter = setButton(group, "BtnSetFilter");
    addIntegerRow(grid, 2, FormBuilder::label(group, QStringLiteral("LaDataFilter"), QStringLiteral("Data Filter")),
                  nullptr, m_eDataFilter, m_udDataFilter, m_btnSetFilter);
    return group;
}

QGroupBox *ManualSetupPage::buildOutputGroup()
{
    QGroupBox *group =
        FormBuilder::group(this, QStringLiteral("GrpAnalogueOutput"), QStringLiteral("Analogue/PWM Output"));
    QGridLayout *grid = FormBuilder::grid(group);

    // The six names are all strings in a fixed order: volts label and entry, percent label, entry
    // and up-down, then the button. A swapped pair would still compile but name the wrong
    // controls. Each limit starts two grid rows below the previous one, at 0, 2 and 4, which
    // leaves room for the captions above.
    m_top = OutputLimitRow::build(group, grid, 0, 0, OutputLimitRow::Caption::Above,
                                  {QStringLiteral("LaAnTop"), QStringLiteral("EdTopOutputLimit"),
                                   QStringLiteral("LaPwmTop"), QStringLiteral("EdPwmTop"), QStringLiteral("UdPwmTop"),
                                   QStringLiteral("BtnSetTopLimit")},
                                  QStringLiteral("Top Output Limit (Volts)"), QStringLiteral("Top Output Limit (%)"));
    m_bottom = OutputLimitRow::build(
        group, grid, 2, 0, OutputLimitRow::Caption::Above,
        {QStringLiteral("LaAnBot"), QStringLiteral("EdBottomOutputLimit"), QStringLiteral("LaPwmBot"),
         QStringLiteral("EdPwmBot"), QStringLiteral("UdPwmBot"), QStringLiteral("BtnSetBottomLimit")},
        QStringLiteral("Bottom Output Limit (Volts)"), QStringLiteral("Bottom Output Limit (%)"));
    m_dropout = OutputLimitRow::build(
        group, grid, 4, 0, OutputLimitRow::Caption::Above,
        {QStringLiteral("LaAnDrop"), QStringLiteral("EdDropoutLevel"), QStringLiteral("LaPwmDrop"),
         QStringLiteral("EdPwmDrop"), QStringLiteral("UdPwmDrop"), QStringLiteral("BtnSetDropout")},
        QStringLiteral("Dropout Level (Volts)"), QStringLiteral("Dropout Level (%)"));
    // The empty fourth column takes the spare width, so the controls stay at the left.
    grid->setColumnStretch(3, 1);
    return group;
}

QGroupBox *ManualSetupPage::buildActivatorGroup()
{
    QGroupBox *group =
        FormBuilder::group(this, QStringLiteral("GrpActivatorSettings"), QStringLiteral("Activator Settings"));
    QGridLayout *grid = FormBuilder::grid(group);

    m_edActivatorResponse = FormBuilder::entry(group, QStringLiteral("EdActivatorResponse"));
    // Unlike the shift and the switch points, the response has no negative values.
    m_udActResponse = FormBuilder::upDown(group, QStringLiteral("UDActResponse"), m_edActivatorResponse, 0, 8191);
    m_btnSetActResp = setButton(group, "BtnSetActResp");
    addIntegerRow(grid, 0,
                  FormBuilder::label(group, QStringLiteral("LaActResponse"), QStringLiteral("Activator Response")),
                  nullptr, m_edActivatorResponse, m_udActResponse, m_btnSetActResp);
    return group;
}

QGroupBox *ManualSetupPage::buildSwitchGroup()
{
    QGroupBox *group =
        FormBuilder::group(this, QStringLiteral("GrpSwitchConfig"), QStringLiteral("Switch Configuration"));
    QGridLayout *grid = FormBuilder::grid(group);

    m_edHighProximityLevel = FormBuilder::entry(group, QStringLiteral("EdHighProximityLevel"));
    // The closed switch point is the high level and the open one the low level; showReadout()
    // fills them from highSwitch and lowSwitch in the same pairing.
    m_udHSwitchLevel =
        FormBuilder::upDown(group, QStringLiteral("UDHSwitchLevel"), m_edHighProximityLevel, -8192, 8191);
    m_btnSetClosedSwitch = setButton(group, "BtnSetClosedSwitch");
    addIntegerRow(grid, 0,
                  FormBuilder::label(group, QStringLiteral("LaClosedSwitch"), QStringLiteral("Closed Switch Point")),
                  nullptr, m_edHighProximityLevel, m_udHSwitchLevel, m_btnSetClosedSwitch);

    m_edLowProximityLevel = FormBuilder::entry(group, QStringLiteral("EdLowProximityLevel"));
    m_udLSwitchLevel = FormBuilder::upDown(group, QStringLiteral("UDLSwitchLevel"), m_edLowProximityLevel, -8192, 8191);
    m_btnSetOpenSwitch = setButton(group, "BtnSetOpenSwitch");
    addIntegerRow(grid, 1,
                  FormBuilder::label(group, QStringLiteral("LaOpenSwitch"), QStringLiteral("Open Switch Point")),
                  nullptr, m_edLowProximityLevel, m_udLSwitchLevel, m_btnSetOpenSwitch);
    return group;
}

QGroupBox *ManualSetupPage::buildVeeGroup()
{
    // Kept as a member because a read-out enables or disables the whole group.
    m_veeGroup = FormBuilder::group(this, QStringLiteral("VeeGroup"), QStringLiteral("Vee Output"));
    QGridLayout *grid = FormBuilder::grid(m_veeGroup);

    auto *caption = FormBuilder::label(m_veeGroup, QStringLiteral("LaOutputOffset"), QStringLiteral("Output Offset"));
    m_edOutputOffset = FormBuilder::entry(m_veeGroup, QStringLiteral("EdOutputOffset"));
    m_udOutputOffset = FormBuilder::upDown(m_veeGroup, QStringLiteral("UDOutputOffset"), m_edOutputOffset, -8192, 8191);
    m_btnSetOutputOffset = setButton(m_veeGroup, "BtnSetOutputOffset");
    // The caption sits on its own line across the three control columns, so this group does not go
    // through addIntegerRow().
    grid->addWidget(caption, 0, 0, 1, 3);
    grid->addWidget(m_edOutputOffset, 1, 0);
    grid->addWidget(m_udOutputOffset, 1, 1);
    // Left alignment keeps the button at its own width instead of filling the cell.
    grid->addWidget(m_btnSetOutputOffset, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    return m_veeGroup;
}

// Places the controls in five columns: caption, unit, entry, up-down and button. A null unit is
// allowed and lets the caption span the first two columns, so the later columns keep their places.
void ManualSetupPage::addIntegerRow(QGridLayout *grid, int row, QLabel *caption, QLabel *unit, QLineEdit *entry,
                                    UpDown *upDown, QPushButton *set)
{
    // The stretching unit column pushes every row's entry to the right edge,
    // which lines the entries up from group to group.
    if (unit) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(unit, row, 1);
    } else {
        grid->addWidget(caption, row, 0, 1, 2);
    }
    grid->addWidget(entry, row, 2);
    grid->addWidget(upDown, row, 3);
    grid->addWidget(set, row, 4);
    grid->setColumnStretch(1, 1);
}

void ManualSetupPage::applyAccessMode(bool write)
{
    // Qt greys the children along with the page but remembers those disabled on their own, so a
    // Vee group switched off by a read-out stays off when write mode returns.
    setEnabled(write);
}

void ManualSetupPage::showReadout(const ConfigReadout &readout)
{
    m_veeGroup->setEnabled(readout.veeGroupEnabled);
    // The button is already greyed with its group, but it also carries its own flag. Once a
    // read-out has cleared that flag, enabling the group alone would leave the button disabled.
    m_btnSetOutputOffset->setEnabled(readout.veeGroupEnabled);

    m_udDataFilter->setPosition(readout.dataFilter);
    m_eDataFilter->setText(QString::number(readout.dataFilter));

    // Shift and range reach the session model from here through the entries' textChanged signals.
    // The signal fires only when the text differs from what the entry already shows.
    showUpDown(m_udShift, m_edShift, readout.shift);
    showUpDown(m_udRange, m_edRange, readout.range);
    // A read-out may carry no output offset; the entry and up-down then keep what they had.
    if (readout.outputOffset)
        showUpDown(m_udOutputOffset, m_edOutputOffset, *readout.outputOffset);

    showLimit(m_top, readout.top);
    showLimit(m_bottom, readout.bottom);
    showUpDown(m_udActResponse, m_edActivatorResponse, readout.activatorResponse);
    showLimit(m_dropout, readout.dropout);

    showUpDown(m_udHSwitchLevel, m_edHighProximityLevel, readout.highSwitch);
    showUpDown(m_udLSwitchLevel, m_edLowProximityLevel, readout.lowSwitch);
}

void ManualSetupPage::paintEntriesNormal()
{
    // The list needs a single element type, so the VoltsEntry pointers are cast to their QLineEdit
    // base.
    for (QLineEdit *entry : {m_edRange, static_cast<QLineEdit *>(m_edShift), m_edOutputOffset,
                             static_cast<QLineEdit *>(m_top.voltsEntry), static_cast<QLineEdit *>(m_bottom.voltsEntry),
                             m_edActivatorResponse, static_cast<QLineEdit *>(m_dropout.voltsEntry),
                             m_edHighProximityLevel, m_edLowProximityLevel, m_eDataFilter})
        EntryPaint::paintNormal(entry);
}
