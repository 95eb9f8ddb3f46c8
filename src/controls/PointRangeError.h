// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

/// A chart step already holds as many points as a slot can keep. The
/// message is empty; the slot is left as it was.
class PointRangeError : public std::range_error
{
public:
    PointRangeError()
        : std::range_error("")
    {
    }
};
