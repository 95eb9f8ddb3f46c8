// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataLine.h"

#include <QString>

#include <optional>

struct Session;

/// The data lines of the graph stream, as the graph run's exchange reads
/// them: each line is read once, as it is delivered.
///
/// A line that does not convert does not count: the graph's pass goes on
/// waiting for its time-out. Its conversion error is shown as an error
/// report once per run only, so a sensor that streams garbage costs the
/// user one box a run, not one every pass.
class DataStream
{
public:
    explicit DataStream(Session &session);

    /// The line as delivered, when it counts; the first line of a run that
    /// does not is reported.
    std::optional<DataLine> read(const QString &text);

    /// A run begins: its first conversion error will be reported.
    void beginRun();

private:
    void report(const QString &text);

    Session &m_session;
    bool m_reportDue = true;
};
