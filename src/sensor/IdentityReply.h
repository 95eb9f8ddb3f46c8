// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ControlEffects.h"
#include "SensorIdentity.h"
#include "SensorModel.h"

#include <QString>
#include <optional>

struct SensorState;

/// What one identity reply means for the application. The reply handler
/// applies it: the state with applyIdentityReply, then the controls, the
/// caption and the status text to the window.
struct IdentityReply {
    /// The sensor's error reply: CommsFailed, and only the caption changes.
    bool errorReply = false;
    /// The identity after this reply (unchanged for the error reply).
    SensorIdentity identity;
    /// The type flags after this reply; empty for the error reply.
    std::optional<SensorTypeFlags> typeFlags;
    /// The model to make current; empty keeps the current one (a coil count
    /// other than 2, 4 or 8, or the error reply). installSensorModel then
    /// installs Verro2Coil when no model is in use yet.
    std::optional<SensorModel> model;
    ControlEffects controls;
    /// The main window's caption.
    QString caption = QStringLiteral("VerroLink");
    /// The second status-bar panel; empty for the error reply.
    std::optional<QString> statusText;
};

/// Reads a delivered identity reply, given the identity known so far.
IdentityReply parseIdentityReply(const QString &text, const SensorIdentity &previous);

/// Stores the identity, the flags and the model of a reply that is not the
/// error reply; makes sure a model object is in use afterwards.
void applyIdentityReply(const IdentityReply &reply, SensorState &state);
