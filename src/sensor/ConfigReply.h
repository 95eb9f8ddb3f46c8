// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SensorConfig.h"
#include "SensorIdentity.h"

#include <QString>
#include <optional>

/// The configuration reply: "SSxx,MMFF,RRRR,SSSS,..." with hexadecimal fields
/// at fixed positions.
namespace ConfigReply {

/// The trimmed reply to keep as ConfigText, or nothing when the delivered
/// text has no comma at position 5 (the exchange then failed).
std::optional<QString> accept(const QString &delivered);

/// The configuration held after reading configText over previous.
///
/// The mode flags are cleared and read from positions 6-7 (all clear when
/// they are not hexadecimal). SystemOffset and DataFilter keep their values
/// when their digits are not hexadecimal; a DataFilter above 3 reads as 3.
/// The nine parameters are the comma-separated fields from position 11; the
/// first that is missing or not hexadecimal, and every one after it, keeps
/// its previous value.
///
/// Only values received in this reply are adjusted: a linear sensor's
/// positional fields lose configOffset, a reversed rotary sensor's switch
/// points become 16384 minus the count. A kept value was adjusted when it
/// was read, and adjusting it again would shift it by configOffset (or
/// mirror it back) at every reply that fails to parse.
SensorConfig read(const QString &configText, const SensorConfig &previous, const SensorTypeFlags &type,
                  qint32 configOffset);

} // namespace ConfigReply
