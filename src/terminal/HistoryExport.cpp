// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryExport.h"

#include <QTextBlock>
#include <QTextDocument>

namespace HistoryExport {

QStringList lines(const QTextDocument &history)
{
    // An empty document still holds one empty block, which is no line.
    if (history.isEmpty())
        return {};
    QStringList out;
    for (QTextBlock block = history.begin(); block.isValid(); block = block.next())
        out << block.text();
    return out;
}

QByteArray fileBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

} // namespace HistoryExport
