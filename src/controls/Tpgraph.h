// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PixelCanvas.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <climits>
#include <vector>

/// A scrolling strip chart. Callers add up to MaxPoints coloured points for
/// the current step with DataPoint and then advance the chart with Update;
/// the trace grows from the left edge and, once it reaches the right edge,
/// every further step moves the picture one band to the left. Everything is
/// drawn into the picture at once; painting copies only the part asked for,
/// and a step asks for its own band until the trace scrolls. History keeps
/// one slot per visible step plus two so that the chart can redraw itself
/// (Replay) after a change of size, colours or scale.
///
/// The picture is a window onto a wider canvas: a scrolling step slides the
/// window one band to the right instead of moving every pixel one band to
/// the left, and the picture goes back to the start of the canvas once the
/// canvas runs out, one move of the whole picture for a canvas width of
/// steps. The pixels are those of the moving picture, column for column.
///
/// Colours are 24-bit values with red in the lowest byte (ColorValue).
/// Rectangles are (Left, Top, Right, Bottom) with Right and Bottom exclusive.
class Tpgraph : public QWidget
{
    Q_OBJECT

public:
    enum TGraphKind { pgBar = 0, pgLine = 1 };

    static constexpr int MaxPoints = 16;

    struct Rect {
        int Left = 0;
        int Top = 0;
        int Right = 0;
        int Bottom = 0;
        friend bool operator==(const Rect &, const Rect &) = default;
    };

    /// The points of one step, in the order DataPoint added them.
    struct Slot {
        int Count = 0;
        std::array<int, MaxPoints> Colours{};
        std::array<int, MaxPoints> Values{};
    };

    explicit Tpgraph(QWidget *parent = nullptr);
    ~Tpgraph() override;

    // Feeding: DataPoint up to MaxPoints times, then Update; Reset at any time.
    /// Throws PointRangeError when the step already holds MaxPoints points.
    void DataPoint(int colour, int value);
    void Update();
    void Reset();

    TGraphKind Kind() const { return m_kind; }
    int ForeColor() const { return m_foreColor; }
    int BackColor() const { return m_backColor; }
    int AxisColor() const { return m_axisColor; }
    int RightYAxisColor() const { return m_rightYAxisColor; }
    int GridSize() const { return m_gridSize; }
    int StepSize() const { return m_stepSize; }
    int Scale() const { return m_scale; }
    int Gradient() const { return m_gradient; }
    bool Gridlines() const { return m_gridlines; }
    bool Axislines() const { return m_axislines; }
    bool AxisCentre() const { return m_axisCentre; }
    bool RightYAxislines() const { return m_rightYAxislines; }
    /// The width of the trace lines; grid, axes and bars stay one pixel.
    int PenWidth() const { return m_penWidth; }

    void SetGraphKind(TGraphKind kind);
    void SetForeColor(int colour);
    void SetBackColor(int colour);
    void SetAxisColor(int colour);
    void SetRightYAxisColor(int colour);
    void SetGridSize(int size);
    void SetStepSize(int size);
    /// Raises value to a multiple of Gradient, tells OnScaleChange, redraws.
    /// A value equal to the stored Scale (before raising) changes nothing.
    void SetScale(int value);
    void SetGradient(int gradient);
    void SetGridlines(bool on);
    void SetAxislines(bool on);
    void SetAxisCentre(bool on);
    void SetRightYAxislines(bool on);
    void SetPenWidth(int width);

    // Drawing operations; all draw into Picture only.
    void Initialize(int firstGridX);
    void DrawAxes();
    void ScrollGraph();
    void DisplayPoints(int slot);
    void PaintLine(int colour, int fromValue, int toValue);
    void PaintBar(int colour, int base, int height);
    /// Redraws the whole chart from History, every finished step in the band
    /// where live drawing put it. The step in progress is not drawn, nor the
    /// oldest step of a line graph, whose predecessor has left the ring.
    void Replay();

    // History ring.
    int GetBandCount() const;
    int FirstY() const { return m_oldestSlot; }
    int NextY(int i) const;
    int LastY(int i) const;
    void ShiftY();
    /// Resizes the ring to GetBandCount() + 2 slots, keeping the newest
    /// steps in order; the step in progress stays the current slot.
    void ReallocHistory();
    static int RoundUp(int value, int granule);

    /// A copy of what the chart shows, as large as the widget.
    QImage Picture() const;
    Rect PictureRect() const { return m_pictureRect; }
    Rect BandRect() const { return m_bandRect; }
    int ZeroOffset() const { return m_zeroOffset; }
    int GridPhase() const { return m_gridPhase; }
    bool Full() const { return m_full; }
    int SlotCount() const { return int(m_history.size()); }
    int OldestSlot() const { return m_oldestSlot; }
    int CurrentSlot() const { return m_currentSlot; }
    const Slot &HistorySlot(int i) const { return m_history[size_t(i)]; }

    /// Brings Picture and History to the widget's current size (what a
    /// resize does; callable directly while the widget is hidden).
    void fitPictureToSize();

signals:
    void OnScaleChange(Tpgraph *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// Draws into the picture's columns of the canvas.
    PixelCanvas picture();
    void drawGridRows(int left, int right);
    /// DrawAxes with the zero axis from column left on: where a step drew
    /// nothing the axis is still there, moved along with the picture.
    void drawAxesFrom(int left);
    void drawLiveBars(int slot);
    int newestBandRight() const;
    /// Asks for a repaint of the columns left..right-1 (the whole chart by
    /// default); the window repaints when it next shows a frame.
    void showColumns(qint64 left = INT_MIN, qint64 right = INT_MAX);

    TGraphKind m_kind = pgLine;
    int m_foreColor = 0x008000;
    int m_backColor = 0x000000;
    int m_axisColor = 0x00FFFF;
    int m_rightYAxisColor = 0x00FFFF;
    int m_gridSize = 15;
    int m_stepSize = 5;
    int m_scale = 200;
    int m_gradient = 100;
    bool m_gridlines = true;
    bool m_axislines = true;
    bool m_axisCentre = true;
    bool m_rightYAxislines = true;
    int m_penWidth = 1;

    /// The picture is the columns m_offset..m_offset+width-1 of m_canvas.
    QImage m_canvas;
    int m_offset = 0;
    QSize m_pictureSize;
    Rect m_pictureRect;
    Rect m_bandRect;
    int m_zeroOffset = 1;
    int m_gridPhase = 0;
    bool m_full = false;
    std::vector<Slot> m_history;
    int m_oldestSlot = 1;
    int m_currentSlot = 0;
    /// Steps finished since the chart was last cleared, up to a bound; a
    /// trace that is not yet full is placed by it, so kept steps stay where
    /// they were when the ring is reallocated.
    int m_stepsTaken = 0;
    /// Set while Replay places each step in its own band.
    bool m_replaying = false;
    /// A repaint of the whole chart is asked for and not yet made.
    bool m_wholeAsked = false;
};
