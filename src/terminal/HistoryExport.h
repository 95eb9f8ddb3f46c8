// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// The spreadsheet export of the command response history: its lines in
/// order, each ended by carriage return and line feed, nothing else.
namespace HistoryExport {

inline const QString FileName = QStringLiteral("verrolink.csv");

/// The file's bytes: 8-bit text, characters outside Latin-1 as "?".
QByteArray fileBytes(const QStringList &lines);

} // namespace HistoryExport
