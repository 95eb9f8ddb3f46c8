// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LiveReading.h"

#include <QStringView>

/// The live-reading reply: "PPPP AAAA BBBB LLLL TTTT", five four-digit
/// hexadecimal fields at positions 1, 6, 11, 16 and 21 of the trimmed line
/// (the separators are not examined, characters after 24 are ignored).
namespace LiveReadingReply {

/// What the reading needs to know of the connected sensor.
struct SensorFacts {
    /// IsTwoCoil of CurrentSensor; otherwise only RawPosition is read.
    bool IsTwoCoil = true;
    bool IsProximity = false;
    qint32 SystemOffset = 0;
    qint32 NominalSystemOffset = 32;
};

/// The reading after the reply text as delivered (codes 0-32 are trimmed
/// from both ends first).
///
/// RawPosition above 0x8000 reads negative (0x8001 is -32767, 0x8000 stays
/// 32768); a sensor that is not two-coil takes it as Position and nothing
/// else changes. A two-coil sensor also reads the coils, the baseline and
/// the temperature code; a proximity sensor's Position is CoilA with no
/// Strength; otherwise a SignalSum above 100 gives Position and Strength
/// from the coil difference, and a weaker one gives Strength 0 and keeps
/// Position. The first field that is not one to four hex digits ends the
/// reading: the fields before it are taken, it and everything after it
/// keep the values of previous. positionSet, when given, tells whether this
/// reply set Position.
LiveReading parse(QStringView reply, const LiveReading &previous, const SensorFacts &facts,
                  bool *positionSet = nullptr);

/// A reversed rotary sensor counts the other way round; its freshly parsed
/// position is mirrored (16384 - position) once. Call it only for a value
/// parsed in this pass: a pass whose reply set no new position keeps the
/// already mirrored one.
qint32 orientedPosition(qint32 parsed, bool rotaryReversed);

} // namespace LiveReadingReply
