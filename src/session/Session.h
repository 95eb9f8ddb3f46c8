// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class BusyIndicator;
class ConnectionCheck;
class LinkOwner;
class PromptService;
class SensorLink;
class SessionModel;

/// The parts of one sensor session that its activities share: the link and
/// its owner, the model, the connection check's timer, the prompts and the
/// hourglass. A SensorSession owns them and hands this to each activity, so
/// that an activity needs no more of the session than it uses.
struct Session {
    SensorLink &link;
    PromptService &prompts;
    BusyIndicator &busy;
    LinkOwner &owner;
    SessionModel &model;
    ConnectionCheck &check;
};
