// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextColumns.h"

#include <algorithm>

// Lays out rows in two passes, widths first and lines second, with the first row fixing how many
// columns are aligned.
QString TextColumns::text(const QList<QStringList> &rows, const QString &indent)
{
    if (rows.isEmpty())
        return QString();
    QList<qsizetype> widths(rows.constFirst().size(), 0);
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    }
    QString text;
    for (const QStringList &row : rows) {
        QString line;
        // A row's last cell gets no padding. Columns 4 and 2 wide start the third at offset 10.
        for (qsizetype i = 0; i < row.size(); ++i)
            line += i + 1 < row.size() && i < widths.size() ? row[i].leftJustified(widths[i] + 2) : row[i];
        text += indent + line.trimmed() + u'\n';
    }
    return text;
}
