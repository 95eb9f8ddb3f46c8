// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class BusyIndicator;
class PromptService;
class SensorLink;
struct SensorState;
struct SessionFlags;

/// The small shared objects that the main window owns and hands to every
/// page: the link, what is known of the sensor, the flags, the prompts and
/// the hourglass.
struct Session {
    SensorLink &link;
    SensorState &state;
    SessionFlags &flags;
    PromptService &prompts;
    BusyIndicator &busy;
};
