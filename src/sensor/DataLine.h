// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

/// One data line of the graph stream: "VVV,sNNNN", a signed decimal value,
/// the first comma, one character that is not examined and a four-character
/// decimal field.
struct DataLine {
    /// The sensor's present output value in counts.
    qint32 DataValue = 0;
    /// The four-character field after the comma and the character after it.
    qint32 secondValue = 0;
    /// Empty when both fields converted. Otherwise the text whose conversion
    /// failed, and the line does not count (both values above are then 0):
    /// - no comma: the whole trimmed line, as there is no field to point at;
    /// - first field: the characters before the first comma;
    /// - second field: the characters at comma + 2 to comma + 5 as far as
    ///   the line reaches (possibly none).
    std::optional<QString> offendingText;

    bool isValid() const { return !offendingText.has_value(); }
    /// "'<offending text>' is not a valid integer value"; empty when valid.
    QString errorText() const;

    bool operator==(const DataLine &) const = default;
};

/// Reads a data packet as delivered: codes 0-32 are trimmed from both ends,
/// then both fields must be decimal integers with an optional sign and
/// nothing else (no spaces, no hexadecimal), within 32 bits.
DataLine parseDataLine(QStringView packet);

/// The highest output a rotary sensor's data line is read as.
constexpr qint32 RotaryDataMaximum = 1023;

/// A rotary sensor's output limited to 0..RotaryDataMaximum, as its dial
/// and bar show it.
qint32 rotaryDataValue(qint32 dataValue);
