// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class BusyIndicator;
class ConnectionCheck;
class LinkOwner;
class PromptService;
class SensorLink;
class SessionModel;
struct SensorState;

/// The small shared objects that the main window owns and hands to every
/// page and activity: the link and its owner, the model, the connection
/// check's timer, the prompts and the hourglass.
struct Session {
    SensorLink &link;
    SensorState &state;
    PromptService &prompts;
    BusyIndicator &busy;
    LinkOwner &owner;
    SessionModel &model;
    ConnectionCheck &check;
};
