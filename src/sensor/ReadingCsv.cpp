// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingCsv.h"

#include "NumberFormat.h"

namespace ReadingCsv {

namespace {

// Formats readings as comma-separated text without line ends. Each row function repeats the column
// order of its header function by hand, so a column has to be changed in both. The time goes
// through timestamp() in all three row kinds.
QString timestamp(const QDateTime &at)
{
    // The conversion to UTC comes first because the ISO text describes the time as held; a local
    // time would come out without the Z.
    return at.toUTC().toString(Qt::ISODateWithMs);
}

QString switchText(GraphReading::Switch shown)
{
    switch (shown) {
    case GraphReading::Switch::Open:
        return QStringLiteral("Open");
    case GraphReading::Switch::Closed:
        return QStringLiteral("Closed");
    case GraphReading::Switch::Unknown:
        // Unknown yields empty text, so the row ends in a comma and keeps its four columns.
        break;
    }
    return {};
}

} // namespace

QString dataHeader()
{
    return QStringLiteral("timestamp,DataValue,SecondValue");
}

QString dataRow(const QDateTime &at, const DataLine &line)
{
    return QStringLiteral("%1,%2,%3").arg(timestamp(at)).arg(line.DataValue).arg(line.secondValue);
}

QString graphHeader()
{
    return dataHeader() + QStringLiteral(",Switch");
}

QString graphRow(const GraphReading &reading)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(timestamp(reading.at))
        .arg(reading.DataValue)
        .arg(reading.SecondValue)
        .arg(switchText(reading.SwitchShown));
}

QString liveHeader()
{
    return QStringLiteral("timestamp,Position,CoilA,CoilB,Baseline,Strength,TemperatureCode,Temperature");
}

double temperatureDegrees(qint32 temperatureCode)
{
    // Code 534 gives 0 and 474 gives 60 × 0.355 = 21.3; codes above 534 come out negative.
    return (534 - double(temperatureCode)) * 0.5 * 0.71;
}

QString liveRow(const QDateTime &at, const LiveReading &r)
{
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8")
        .arg(timestamp(at))
        .arg(r.Position)
        .arg(r.CoilA)
        .arg(r.CoilB)
        .arg(r.Baseline)
        .arg(r.Strength)
        .arg(r.TemperatureCode)
        .arg(NumberFormat::formatFixed(temperatureDegrees(r.TemperatureCode), 1));
}

} // namespace ReadingCsv
