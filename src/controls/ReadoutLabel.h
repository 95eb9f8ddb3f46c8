// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QLabel>

/// A one-line plain-text label for a value that changes with every reading.
/// A QLabel lays its text out again at each paint, and asks its parent for
/// a new layout at each text. This one keeps a fixed size, that of the
/// widest text it was given, so a new value asks for no geometry; and it
/// draws each text once into a picture, kept for the next time the value
/// comes back, so a reading that repeats an earlier one lays nothing out.
class ReadoutLabel : public QLabel
{
    Q_OBJECT

public:
    /// Pictures kept, one for each text: a readout shows a small set of
    /// values over and over (a percentage has 101).
    static constexpr int KeptPictures = 128;

    explicit ReadoutLabel(const QString &text, QWidget *parent = nullptr);

    /// Sets the text; the label grows when the text needs it, never shrinks.
    void showValue(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    /// The picture of text in the label's font and colour.
    const QImage &picture(const QString &text);
    QColor textColour() const;

    QHash<QString, QImage> m_pictures;
    /// What the kept pictures were drawn with.
    QColor m_picturesColour;
    qreal m_picturesRatio = 0;
};
