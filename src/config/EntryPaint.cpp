// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryPaint.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

namespace EntryPaint {

void paint(QLineEdit *entry, bool red)
{
    if (!entry)
        return;
    // The normal colour comes from the application's palette, because the entry's own palette may
    // still hold the red from an earlier call.
    const QColor colour = red ? QColor(Qt::red) : QApplication::palette(entry).color(QPalette::Base);
    QPalette palette = entry->palette();
    // Skips a needless palette change, as this runs on each text change.
    if (palette.color(QPalette::Base) == colour)
        return;
    palette.setColor(QPalette::Base, colour);
    entry->setPalette(palette);
}

void paintNormal(QLineEdit *entry)
{
    paint(entry, false);
}

bool isPaintedRed(const QLineEdit *entry)
{
    return entry && entry->palette().color(QPalette::Base) == QColor(Qt::red);
}

} // namespace EntryPaint
