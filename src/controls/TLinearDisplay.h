// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QImage>

class QLabel;

/// One value shown as a vertical marker on a white strip, with captions
/// under the strip's left end, middle and right end. The strip is a
/// persistent picture (BarImage) into which SetBar erases the old marker and
/// draws the new one; painting only copies it. Colours are 24-bit values
/// with red in the lowest byte (ColorValue).
class TLinearDisplay : public QFrame
{
    Q_OBJECT

public:
    /// Where BarImage sits in the panel, and its size.
    static constexpr QPoint BarOrigin{24, 8};
    static constexpr QSize BarSize{440, 40};
    static constexpr int LabelTop = 52;
    static constexpr int LeftCentre = 24;
    static constexpr int MiddleCentre = 245;
    static constexpr int RightCentre = 464;

    explicit TLinearDisplay(QWidget *parent = nullptr);
    ~TLinearDisplay() override;

    /// Values outside Minimum..Maximum, and the value whose marker is
    /// shown, are ignored; a reading inside the limits always shows its
    /// marker, the first one too, whatever Bar held before.
    void SetBar(int value);
    /// Refused unless Minimum stays below Maximum. After a change the last
    /// reading's marker stands where it lies under the new limits, also when
    /// earlier limits had hidden it, or is removed when it lies outside
    /// them. Before the first reading nothing is drawn.
    void SetMinimum(int value);
    void SetMaximum(int value);
    void DrawBar(int colour);

    void SetLeftLabel(const QString &text);
    void SetMiddleLabel(const QString &text);
    void SetRightLabel(const QString &text);
    QString GetLeftLabel() const;
    QString GetMiddleLabel() const;
    QString GetRightLabel() const;

    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    int Bar() const { return m_bar; }
    int BarColor() const { return m_barColor; }
    /// Used by the next SetBar; nothing is redrawn.
    void setBarColor(int colour) { m_barColor = colour; }

    const QImage &BarImage() const { return m_barImage; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setCentredText(QLabel *label, const QString &text, int centreX);
    void moveMarker(int minimum, int maximum);

    int m_minimum = 0;
    int m_maximum = 100;
    int m_bar = 0;
    int m_barColor = 0x000000;
    bool m_markerShown = false;
    /// A value was shown once: Bar is a reading, not the initial 0.
    bool m_hasReading = false;
    QImage m_barImage;
    QLabel *m_leftLabel = nullptr;
    QLabel *m_middleLabel = nullptr;
    QLabel *m_rightLabel = nullptr;
};
