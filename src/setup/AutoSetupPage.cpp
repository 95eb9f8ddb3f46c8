// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSetupPage.h"

#include "ConfigReadout.h"
#include "FormBuilder.h"
#include "ImageBox.h"
#include "MarkerPictures.h"
#include "Session.h"
#include "UpDown.h"
#include "VoltsEntry.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Rows of the strip that holds the bar: set-point markers above it, the
// switching-point markers below it, then the Min / 0 / Max labels.
constexpr int SetPointTop = 0;
// Each row starts where the one above it ends: with 16-pixel markers and a 41-pixel bar, the bar
// starts at 16, the lower markers at 57 and the labels at 73. A change to MarkerSize or BarHeight
// moves everything below it.
constexpr int BarTop = AutoSetupPage::MarkerSize;
constexpr int SwitchTop = BarTop + AutoSetupPage::BarHeight;
constexpr int LabelTop = SwitchTop + AutoSetupPage::MarkerSize;
constexpr int LabelHeight = 16;
// One BarLeft margin on either side of the bar: 2 * 16 + 440 = 472. A 16-pixel marker whose left
// edge is at the bar's right end, x = 456, still fits in the strip.
constexpr int TrackWidth = 2 * AutoSetupPage::BarLeft + AutoSetupPage::BarWidth;

/// A marker's own picture: a triangle pointing at the bar. Detection puts
/// the switch pictures from disk over the switching-point markers.
QPixmap markerPicture(bool pointsDown, const QColor &colour)
{
    const int s = AutoSetupPage::MarkerSize;
    QPixmap picture(s, s);
    // A new pixmap's contents are undefined, so it is cleared first; the strip then shows through
    // around the triangle.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // With s = 16 the downward triangle has its base from (1, 2) to (15, 2) and its tip at (8,
    // 15); the upward one mirrors it. Dividing by 2.0 keeps the tip centred for an odd size too.
    const QPolygonF down{QPointF(1, 2), QPointF(s - 1, 2), QPointF(s / 2.0, s - 1)};
    const QPolygonF up{QPointF(1, s - 2), QPointF(s - 1, s - 2), QPointF(s / 2.0, 1)};
    painter.drawPolygon(pointsDown ? down : up);
    return picture;
}

// Places a label by hand in the row under the bar. The caller gives the horizontal alignment only;
// vertical centring is added here.
QLabel *trackLabel(QWidget *track, const QString &name, const QString &caption, int left, int width,
                   Qt::Alignment alignment)
{
    QLabel *label = FormBuilder::label(track, name, caption);
    label->setGeometry(left, LabelTop, width, LabelHeight);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

// The builders create the widgets and fill in the member pointers, so they must run before the
// setEnabled calls at the end. The session and the pictures are held by reference and must outlive
// the page.
AutoSetupPage::AutoSetupPage(Session &session, const MarkerPictures &pictures, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_pictures(pictures)
{
    setObjectName(QStringLiteral("TabAutoSet"));

    m_panel20 = new QFrame(this);
    m_panel20->setObjectName(QStringLiteral("Panel20"));
    auto *column = new QVBoxLayout(m_panel20);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    // Centring keeps the group at its preferred width. In a wider group the fixed-width strip
    // would be centred too, and the bar would no longer lie BarLeft pixels from the group's edge.
    column->addWidget(buildAdjustedGroup(m_panel20), 0, Qt::AlignHCenter);
    column->addWidget(buildButtons(m_panel20));
    column->addWidget(buildLimitGroup(m_panel20));
    column->addStretch(1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_panel20);

    // Identification enables the panel for a known sensor; write mode the rest.
    m_panel20->setEnabled(false);
    // A widget disabled in its own right stays off when its parent is enabled, so enabling Panel20
    // does not release these three. Button1 is not disabled here and simply follows Panel20.
    m_panel32->setEnabled(false);
    m_grpAutoSetup->setEnabled(false);
    m_btnProgram->setEnabled(false);
}

QGroupBox *AutoSetupPage::buildAdjustedGroup(QWidget *parent)
{
    m_adjustedGroup = FormBuilder::group(parent, QStringLiteral("GrpAdjustedSettings"),
                                         QStringLiteral("Adjusted Sensor Settings"));
    auto *layout = new QVBoxLayout(m_adjustedGroup);
    // No side margins: the strip starts at the group's left edge, so the bar
    // lies BarLeft pixels inside the group as the marker arithmetic expects.
    layout->setContentsMargins(0, 2, 0, 4);

    auto *track = new QWidget(m_adjustedGroup);
    track->setObjectName(QStringLiteral("BarTrack"));
    // The children are placed by coordinates, so the strip has no layout to give it a size. It is
    // fixed at 472 by 89 pixels, enough for all four rows.
    track->setFixedSize(TrackWidth, LabelTop + LabelHeight);
    layout->addWidget(track);

    // Lines are drawn in the picture's own coordinates, while markers are placed in the strip's.
    // Picture x = 100 is therefore strip x = 116.
    m_simBar = new ImageBox(QSize(BarWidth, BarHeight), Qt::white, track);
    m_simBar->setObjectName(QStringLiteral("SimBar"));
    m_simBar->move(BarLeft, BarTop);

    m_minSetPoint = makeMarker(track, QStringLiteral("MinSetPoint"), QStringLiteral("Min Travel Set Point"),
                               SetPointTop, true);
    m_maxSetPoint = makeMarker(track, QStringLiteral("MaxSetPoint"), QStringLiteral("Max Travel Set Point"),
                               SetPointTop, true);
    m_switchClosed = makeMarker(track, QStringLiteral("SwitchClosed"), QStringLiteral("Closed Switch Point"),
                                SwitchTop, false);
    m_switchOpen =
        makeMarker(track, QStringLiteral("SwitchOpen"), QStringLiteral("Open Switch Point"), SwitchTop, false);

    constexpr int labelWidth = 40;
    m_label28 = trackLabel(track, QStringLiteral("Label28"), QStringLiteral("Min"), BarLeft, labelWidth,
                           Qt::AlignLeft);
    // Centred under the bar's middle: 16 + 220 - 20 = 216, so the 40-pixel label spans 216 to 256
    // around x = 236.
    m_label27 = trackLabel(track, QStringLiteral("Label27"), QStringLiteral("0"),
                           BarLeft + BarWidth / 2 - labelWidth / 2, labelWidth, Qt::AlignHCenter);
    m_label29 = trackLabel(track, QStringLiteral("Label29"), QStringLiteral("Max"), BarLeft + BarWidth - labelWidth,
                           labelWidth, Qt::AlignRight);
    return m_adjustedGroup;
}

// A marker carries its state in the widget itself: AutoSetupPoller reads whether it is hidden and
// its x to decide on "Program Sensor". Moving or showing one for decoration would change that
// decision.
QLabel *AutoSetupPage::makeMarker(QWidget *track, const QString &name, const QString &hint, int top,
                                  bool pointsDown)
{
    QLabel *marker = FormBuilder::label(track, name, QString());
    marker->setToolTip(hint);
    // Pictures set later by showReadout are scaled to the marker's square, whatever their own
    // size.
    marker->setScaledContents(true);
    marker->setPixmap(markerPicture(pointsDown, pointsDown ? QColor(0, 0, 160) : QColor(32, 32, 32)));
    marker->setGeometry(BarLeft, top, MarkerSize, MarkerSize);
    // Without an explicit hide, Qt would show the marker together with its parent, and the poller
    // would read it as set.
    marker->hide();
    return marker;
}

// The four capture buttons share Panel32, so one setEnabled switches them together. "Program
// Sensor" and "Clear Markers" stand outside it, which is why the former is switched separately.
QWidget *AutoSetupPage::buildButtons(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_panel32 = new QFrame(row);
    m_panel32->setObjectName(QStringLiteral("Panel32"));
    m_panel32->setFrameShape(QFrame::StyledPanel);
    auto *capture = FormBuilder::grid(m_panel32);
    m_btnSetMin =
        FormBuilder::button(m_panel32, QStringLiteral("BtnSetMin"), QStringLiteral("Minimum Travel Set Point"));
    m_btnSetMax =
        FormBuilder::button(m_panel32, QStringLiteral("BtnSetMax"), QStringLiteral("Maximum Travel Set Point"));
    m_btnClosedSwitchPoint = FormBuilder::button(m_panel32, QStringLiteral("BtnClosedSwitchPoint"),
                                                 QStringLiteral("Closed Switch Point"));
    m_btnOpenSwitchPoint =
        FormBuilder::button(m_panel32, QStringLiteral("BtnOpenSwitchPoint"), QStringLiteral("Open Switch Point"));
    capture->addWidget(m_btnSetMin, 0, 0);
    capture->addWidget(m_btnSetMax, 0, 1);
    capture->addWidget(m_btnClosedSwitchPoint, 1, 0);
    capture->addWidget(m_btnOpenSwitchPoint, 1, 1);
    layout->addWidget(m_panel32, 1);

    auto *actions = new QVBoxLayout;
    actions->setSpacing(3);
    actions->setContentsMargins(0, 4, 0, 4);
    m_btnProgram = FormBuilder::button(row, QStringLiteral("BtnProgram"), QStringLiteral("Program Sensor"));
    m_button1 = FormBuilder::button(row, QStringLiteral("Button1"), QStringLiteral("Clear Markers"));
    actions->addWidget(m_btnProgram);
    actions->addWidget(m_button1);
    layout->addLayout(actions);
    return row;
}

QGroupBox *AutoSetupPage::buildLimitGroup(QWidget *parent)
{
    // The caption is wider than the page, and a group title cannot wrap, so
    // it heads the group as a wrapping label instead.
    m_grpAutoSetup = FormBuilder::group(parent, QStringLiteral("GrpAutoSetup"), QString());
    QGridLayout *grid = FormBuilder::grid(m_grpAutoSetup);
    m_grpAutoSetupCaption = FormBuilder::label(m_grpAutoSetup, QStringLiteral("GrpAutoSetupCaption"), AutoSetupCaption);
    m_grpAutoSetupCaption->setWordWrap(true);
    grid->addWidget(m_grpAutoSetupCaption, 0, 0, 1, 5);
    const auto beside = OutputLimitRow::Caption::Beside;
    // The names go by position: volts label, volts entry, percent label, percent entry, up-down,
    // set button. Swapping two would give the widgets each other's object names. The row getters
    // return usable pointers only after this call.
    m_top = OutputLimitRow::build(m_grpAutoSetup, grid, 1, 0, beside,
                                  {QStringLiteral("LaAnTop2"), QStringLiteral("EdAnTop2"), QStringLiteral("LaPwmTop2"),
                                   QStringLiteral("EdPwmTop2"), QStringLiteral("UdPwmTop2"),
                                   QStringLiteral("BtnSetTop")},
                                  QStringLiteral("Top Output Limit (Volts)"), QStringLiteral("Top Output Limit (%)"));
    m_bottom = OutputLimitRow::build(
        m_grpAutoSetup, grid, 2, 0, beside,
        {QStringLiteral("LaAnBot2"), QStringLiteral("EdAnBot2"), QStringLiteral("LaPwmBot2"),
         QStringLiteral("EdPwmBot2"), QStringLiteral("UdPwmBot2"), QStringLiteral("BtnSetBot")},
        QStringLiteral("Bottom Output Limit (Volts)"), QStringLiteral("Bottom Output Limit (%)"));
    m_dropout = OutputLimitRow::build(
        m_grpAutoSetup, grid, 3, 0, beside,
        {QStringLiteral("LaAnDrop2"), QStringLiteral("EdAnDrop2"), QStringLiteral("LaPwmDrop2"),
         QStringLiteral("EdPwmDrop2"), QStringLiteral("UdPwmDrop2"), QStringLiteral("BtnSetDrop")},
        QStringLiteral("Dropout Level (Volts)"), QStringLiteral("Dropout Level (%)"));
    // Column 4, the last one the caption spans, takes the spare width.
    grid->setColumnStretch(4, 1);
    return m_grpAutoSetup;
}

void AutoSetupPage::applyAccessMode(bool write)
{
    m_writeMode = write;
    m_panel32->setEnabled(write);
    m_grpAutoSetup->setEnabled(write);
    // In write mode this is only a starting state: while the poll runs, updateProgramButton sets
    // the button again from the markers. In read-only mode the poll leaves it alone, so it stays
    // off.
    m_btnProgram->setEnabled(write);
}

void AutoSetupPage::showReadout(const ConfigReadout &readout)
{
    // The pairs hold addresses, so the loop works on the page's own rows and the read-out's values
    // without copying them.
    for (const auto &[row, value] : {std::pair{&m_top, &readout.top}, std::pair{&m_bottom, &readout.bottom},
                                     std::pair{&m_dropout, &readout.dropout}}) {
        row->percentUpDown->setPosition(value->percent);
        row->voltsEntry->setText(value->volts);
    }

    const SwitchMarkers &markers = readout.markers;
    // Loading comes before the hint and caption, so a picture that cannot be read leaves this
    // switch's hint and caption as they were. If only the open picture fails, the closed switch is
    // already updated. Visibility and position are not touched, so placed markers stay put.
    m_switchClosed->setPixmap(m_pictures.load(markers.SwitchClosedPicture));
    m_switchClosed->setToolTip(markers.SwitchClosedHint);
    m_btnClosedSwitchPoint->setText(markers.BtnClosedSwitchPointCaption);
    m_switchOpen->setPixmap(m_pictures.load(markers.SwitchOpenPicture));
    m_switchOpen->setToolTip(markers.SwitchOpenHint);
    m_btnOpenSwitchPoint->setText(markers.BtnOpenSwitchPointCaption);
}
