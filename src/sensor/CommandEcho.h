// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

/// Whether the command-response handler echoes CommandText into the
/// history before the reply.
namespace CommandEcho {

/// True when commandText compares greater than "0" byte by byte (a prefix
/// is the smaller text): "0", "" and texts that begin below "0" (a space,
/// "#", "/") are not echoed; "00", "1", "V" and "Piggy/" are.
bool isEchoed(QStringView commandText);

} // namespace CommandEcho
