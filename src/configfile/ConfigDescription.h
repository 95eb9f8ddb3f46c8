// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SensorIdentity.h"
#include "SensorModel.h"

#include <QList>
#include <QString>

#include <optional>

class Sensor;

/// What decoding a configuration reply needs to know of the sensor it
/// came from: its type flags, its model (volts per output count) and the
/// installation's ConfigOffset.
struct DecodingContext {
    SensorTypeFlags type;
    SensorModel model = SensorModel::Verro2Coil;
    qint32 configOffset = 0;
};

/// One decoded value: its name, the field of the reply it comes from and
/// its text, with the same value in the units the Manual Setup page shows.
struct DescribedValue {
    struct Unit {
        QString name; ///< "volts", "percent" or "degrees"
        QString text;
        bool operator==(const Unit &) const = default;
    };

    QString name;
    /// Index of the reply's field (0 to 9); -1 for the calibration factor,
    /// which no configuration write carries.
    int field = -1;
    /// Counts, an option's word ("analog", "on") or the mode byte in hex.
    QString text;
    QList<Unit> units;

    /// The text with its units: "983 (4.04 V, 96 %)".
    QString summary() const;
    bool operator==(const DescribedValue &) const = default;
};

/// A configuration reply decoded as the Manual Setup page shows it.
namespace ConfigDescription {

/// The model class's name ("NVerro2Coil").
QString modelName(SensorModel model);
/// The model of that name; nothing for another text.
std::optional<SensorModel> modelNamed(const QString &name);
/// The model class of a sensor object.
SensorModel modelOf(const Sensor &sensor);

/// The values of a writable reply, in the order of the reply: the
/// calibration factor, the mode byte and its options, the data filter, then
/// the nine parameters. Counts are those the page stores (a linear sensor's
/// positional values less ConfigOffset, a mirrored rotary sensor's switch
/// points as 16384 minus the count); output limits add volts and percent,
/// and a rotary sensor's range, shift and switch points add degrees.
QList<DescribedValue> describe(const QString &configText, const DecodingContext &context);

} // namespace ConfigDescription
