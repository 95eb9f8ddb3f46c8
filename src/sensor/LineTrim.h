// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

/// The trimming of poll replies and data lines: characters with codes 0 to
/// 32 go from both ends. Unlike the identity and configuration replies, a
/// DEL (127) is kept, so it makes a field invalid instead of vanishing.
namespace LineTrim {

QString trimmed(QStringView text);
/// The same part of text, not copied.
QStringView trimmedView(QStringView text);

} // namespace LineTrim
