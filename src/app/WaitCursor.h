// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BusyIndicator.h"

/// The hourglass as the application's override cursor. Requests nest and the
/// cursor comes back once the last one ends; anything still held when the
/// indicator goes is given back.
class WaitCursor : public BusyIndicator
{
public:
    WaitCursor() = default;
    ~WaitCursor() override;
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    void beginBusy() override;
    void endBusy() override;
    int depth() const { return m_depth; }

private:
    int m_depth = 0;
};
