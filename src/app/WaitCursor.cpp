// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaitCursor.h"

#include <QApplication>

// Matches each counted begin with one push on Qt's override-cursor stack, so surplus ends are
// ignored and leftovers popped.
WaitCursor::~WaitCursor()
{
    while (m_depth > 0)
        endBusy();
}

void WaitCursor::beginBusy()
{
    ++m_depth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WaitCursor::endBusy()
{
    if (m_depth == 0)
        return;
    --m_depth;
    QApplication::restoreOverrideCursor();
}
