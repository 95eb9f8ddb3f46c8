// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryExport.h"

namespace HistoryExport {

// An empty list gives no bytes; an empty line gives just its two terminators.
QByteArray fileBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

} // namespace HistoryExport
