// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Page.h"

/// How one pass of a live poll went, for the page that shows it. The
/// reading itself is the model's live reading by then.
struct LivePass {
    /// The page whose poll it was: Auto Setup or Health Check.
    Page page = Page::AutoSetup;
    /// The poll went out; a full output buffer sends nothing.
    bool sent = true;
    /// Its reply arrived, or nothing came within the time-out.
    bool arrived = false;
    bool timedOut = false;
    /// The reply brought a new position.
    bool newPosition = false;
};
