// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkError.h"

/// The port went away under an activity (a device removed, a hang-up): the
/// activity ends as if the link had failed, and nobody is shown an error
/// box for it; the loss itself is told once, by whoever watches the link.
class PortLostError : public LinkError
{
public:
    using LinkError::LinkError;
};
