// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataLine.h"

#include <QString>

struct Session;

/// The data lines of the graph stream, as the graph run's exchange reads
/// them.
///
/// A line that does not convert does not count: the graph's pass goes on
/// waiting for its time-out. Its conversion error is shown as an error
/// report once per run only, so a sensor that streams garbage costs the
/// user one box a run, not one every pass.
class DataStream
{
public:
    explicit DataStream(Session &session);

    /// Whether the line as delivered counts; the first line of a run that
    /// does not is reported.
    bool accepts(const QString &text);
    /// A line that counts: its value becomes the model's DataValue. The
    /// line read.
    DataLine DataPktStringPacket(const QString &text);

    /// A run begins: its first conversion error will be reported.
    void beginRun();

private:
    void report(const QString &text);

    Session &m_session;
    bool m_reportDue = true;
};
