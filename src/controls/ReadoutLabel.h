// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QStaticText>

/// A one-line plain-text label for a value that changes with every reading.
/// A QLabel lays its text out again at each paint; this one lays it out once
/// per text and font, and its size stays that of the widest text it is
/// given, so a new value needs no new geometry.
class ReadoutLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ReadoutLabel(const QString &text, QWidget *parent = nullptr);

    /// Sets the text; the label grows when the text needs it, never shrinks.
    void showValue(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QStaticText m_laidOut;
    /// The text as last painted, and what it was painted with.
    QImage m_picture;
    QString m_pictureText;
    QColor m_pictureColour;
    QFont m_pictureFont;
};
