// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DialGeometry.h"

#include <QImage>
#include <QWidget>

/// A round dial for a rotary sensor. A needle or ball shows the output value
/// as an angle; thick ticks outside the circle mark where the output range
/// starts (red) and ends (blue); thin ticks with "O" and "C" mark the open
/// and closed switch points. The raw value, plus Offset, is scaled from
/// VLow..VHigh onto 0..1024 (RawData), then 0..360 (Degrees), which covers
/// Range degrees of the dial starting at Shift.
///
/// Setters draw at once into the dial's own picture, which painting only
/// copies: the pointer is erased in the background colour and drawn anew.
/// Colours are 24-bit values with red in the lowest byte (ColorValue).
class TEightCoilDisplay : public QWidget
{
    Q_OBJECT

public:
    enum TDisplayType { TNeedle = 0, TBall = 1 };

    /// While Range has this value the end tick is not painted.
    static constexpr int NoEndTickRange = 4096;

    explicit TEightCoilDisplay(QWidget *parent = nullptr);
    ~TEightCoilDisplay() override;

    int RawData() const { return m_rawData; }
    int Degrees() const { return m_degrees; }
    TDisplayType DisplayType() const { return m_displayType; }
    int Background() const { return m_background; }
    int Colour() const { return m_colour; }
    int Range() const { return m_range; }
    int Shift() const { return m_shift; }
    int OpenSwitch() const { return m_openSwitch; }
    int ClosedSwitch() const { return m_closedSwitch; }
    int VLow() const { return m_vLow; }
    int VHigh() const { return m_vHigh; }
    qint16 Offset() const { return m_offset; }

    void SetRaw(int value);
    /// Only 0 <= degrees < 360; other values are ignored.
    void SetAngle(int degrees);
    void SetShift(int degrees);
    void SetRange(int degrees);
    /// Angle counts (16384 a turn), -1 for none.
    void SetOpenSw(int counts);
    void SetClosedSw(int counts);
    void SetLow(int counts);
    void SetHigh(int counts);
    void SetOffset(qint16 counts);
    void SetDisplayType(int type);
    void SetBackColour(int colour);
    void SetColour(int colour);

    // Drawing operations; all draw into Picture only.
    /// Redraws the whole dial.
    void Paint();
    /// Squares the dial after a change of size and redraws it (what a resize
    /// does; callable directly while the widget is hidden).
    void Resize();
    void SetSizes();
    void CalculateRangeAndShiftOffsets();
    void DrawCircle();
    void DrawPoint();
    void DrawNeedle(int dx, int dy, int colour);
    void DrawBall(int dx, int dy, int colour);
    void DrawMarker(double value, int colour, DialGeometry::Units units, bool thick);
    void DrawTextMarker(double counts, int colour, const QString &text);

    const QImage &Picture() const { return m_picture; }
    int CentreX() const { return m_sizes.CentreX; }
    int CentreY() const { return m_sizes.CentreY; }
    int NeedleRadius() const { return m_sizes.NeedleRadius; }
    int BallRadius() const { return m_sizes.BallRadius; }
    int TipX() const { return m_tipX; }
    /// Counts upwards from the centre.
    int TipY() const { return m_tipY; }
    double ShiftAngle() const { return m_shiftAngle; }
    double RangeAngle() const { return m_rangeAngle; }
    double RangeTurns() const { return m_rangeTurns; }
    double CountScale() const { return m_countScale; }
    double StartAngle() const { return m_startAngle; }
    double EndAngle() const { return m_endAngle; }
    /// The colour that erases marks outside the circle (the window colour).
    int ButtonFace() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawPointer(int dx, int dy, int colour);
    void redrawRangeTicks(int shift, int range);
    void redrawSwitch(int &stored, int counts, const QString &letter);
    void setLimit(int &stored, int counts);

    int m_rawData = 0;
    int m_degrees = 0;
    TDisplayType m_displayType = TNeedle;
    int m_background = 0xFFFFFF;
    int m_colour = 0x000000;
    int m_range = NoEndTickRange;
    int m_shift = 0;
    int m_openSwitch = -1;
    int m_closedSwitch = -1;
    int m_vLow = 0;
    int m_vHigh = 1024;
    qint16 m_offset = 0;

    DialGeometry::Sizes m_sizes;
    int m_tipX = 0;
    int m_tipY = 0;
    double m_shiftAngle = 0;
    double m_rangeAngle = 0;
    double m_rangeTurns = 1.0;
    double m_countScale = 1.0;
    double m_startAngle = 0;
    double m_endAngle = 0;
    /// The angles above keep their construction values until a setter first
    /// computes them; until then an unchanged value still computes them.
    bool m_anglesComputed = false;

    QImage m_picture;
};
