// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

/// The scale of a linear sensor's graph run and the texts shown with it.
struct LinearGraphScale {
    qint32 HalfScale = 0;
    qint32 ShiftCounts = 0;
    QString TopScaleLabel;    ///< "+" and the scale text
    QString BottomScaleLabel; ///< "-" and the scale text
    QString barLeft;          ///< LinearDisplay1's labels
    QString barMiddle;
    QString barRight;

    bool operator==(const LinearGraphScale &) const = default;
};

/// The arithmetic of the Graph Display loop: the full-scale values of a
/// linear run and the values plotted in each pass.
namespace GraphScale {

/// trunc(u / divisor + 1), u the UDRange position taken as signed 16-bit.
/// Nothing when the divisor is 0 (the eight-coil model has no linear scale)
/// or the result does not fit 32 bits.
std::optional<qint32> halfScale(int udRangePosition, double rangeScaleDivisor);

/// trunc(shift / positionSpan × 2 × halfScale), the span taken as unsigned.
qint32 shiftCounts(qint32 shift, int positionSpan, qint32 halfScale);

/// halfScale in decimal with zeros in front up to four digits (the sign, if
/// any, before them); longer numbers unchanged.
QString scaleText(qint32 halfScale);

/// Everything a linear run shows before its first pass; nothing when
/// halfScale() gives nothing.
std::optional<LinearGraphScale> linearScale(int udRangePosition, double rangeScaleDivisor, qint32 shift,
                                            int positionSpan);

/// The value plotted and shown on the bar: DataValue less ShiftCounts.
qint32 plottedValue(qint32 dataValue, qint32 shiftCounts);

} // namespace GraphScale
