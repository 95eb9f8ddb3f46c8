// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StopToken.h"

#include <QCoroTask>

#include <chrono>

/// Waits for ms on a precise timer (a delay is a minimum wait). Ends early
/// when a stop is requested; true when the whole time passed.
QCoro::Task<bool> delayFor(std::chrono::milliseconds ms, StopToken stop = {});

/// A pause the sensor needs between commands: only a cancel ends it early,
/// since a command sent sooner may be lost. True when the whole time passed.
QCoro::Task<bool> paceFor(std::chrono::milliseconds ms, StopToken stop);
