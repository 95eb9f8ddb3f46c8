// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// Rows of a console table as columns as wide as their widest text, two
/// spaces apart, each line indented and without trailing spaces.
class TextColumns
{
public:
    static QString text(const QList<QStringList> &rows, const QString &indent = {});
};
