// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BusyIndicator.h"
#include "ConnectionCheck.h"
#include "LinkOwner.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"
#include "SimulatedPort.h"

#include <QStringList>

#include <memory>

/// The session's shared objects on the in-process simulated sensor, without
/// windows: prompts are answered OK and kept.
struct SessionHarness {
    SensorLink link;
    SessionModel model;
    SilentPrompts prompts;
    NoBusyIndicator busy;
    ConnectionCheck check;
    LinkOwner owner;
    Session session{link, prompts, busy, owner, model, check};
    SimulatedPort *port = nullptr;

    explicit SessionHarness(const QByteArray &typeCode = "AAB")
    {
        auto simulated = std::make_unique<SimulatedPort>();
        port = simulated.get();
        port->setTiming(SimulatedPort::Timing::Instant);
        port->sensor().setType(typeCode);
        port->open();
        link.setPort(std::move(simulated));
        model.setStartingUp(false);
        prompts.setResponder([](const PromptService::Prompt &) { return PromptService::Answer::Ok; });
    }

    ~SessionHarness() { owner.close(); }

    /// Every line the sensor received, bare carriage returns as "".
    QStringList received() const
    {
        QStringList lines;
        for (const SimulatedPort::LineRecord &r : port->receivedLines())
            lines << QString::fromLatin1(r.line);
        return lines;
    }
};
