// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataLine.h"
#include "LiveReading.h"

#include <QDateTime>
#include <QString>

/// One data line of a graph run and the switch output shown when it came
/// (the previous pass's switch poll).
struct GraphReading {
    enum class Switch { Unknown, Open, Closed };

    /// When the data line arrived.
    QDateTime at;
    qint32 DataValue = 0;
    qint32 SecondValue = 0;
    Switch SwitchShown = Switch::Unknown;
};

/// The readings as CSV rows, the same for the console program's stream and
/// the window's recordings: a header row, then one row a reading, each
/// starting with its ISO 8601 UTC time to the millisecond.
namespace ReadingCsv {

/// "timestamp,DataValue,SecondValue".
QString dataHeader();
/// "2025-03-04T10:15:30.123Z,123,456".
QString dataRow(const QDateTime &at, const DataLine &line);

/// The data columns and "Switch": "Open", "Closed", or empty before the
/// first switch poll was answered.
QString graphHeader();
QString graphRow(const GraphReading &reading);

/// "timestamp,Position,CoilA,CoilB,Baseline,Strength,TemperatureCode,Temperature".
QString liveHeader();
/// The temperature in degrees C with one decimal.
QString liveRow(const QDateTime &at, const LiveReading &reading);

/// Degrees C of a temperature code, 0.355 degrees a step below 534.
double temperatureDegrees(qint32 temperatureCode);

} // namespace ReadingCsv
