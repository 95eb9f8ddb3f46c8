// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Receiver.h"

#include <QObject>
#include <QString>

struct Session;

/// The handler of DataPkt: the data lines of the graph stream.
///
/// A line that does not convert does not count: the graph's pass goes on
/// waiting for its time-out. Its conversion error is shown as an error
/// report once per run only. The report is modal and the run waits beneath
/// it, so a sensor that streams garbage costs the user one box a run, not
/// one every pass, and holds the run up only until that box is closed.
class DataStream : public QObject
{
    Q_OBJECT

public:
    explicit DataStream(Session &session, QObject *parent = nullptr);

    /// Given the packet as delivered. While the watchdog probes, the packet
    /// is its answer and is not read. Otherwise a line that converts sets
    /// DataValue and counts. The link marks the packet as arrived when this
    /// returns, on every path.
    void DataPktStringPacket(const QString &text);

    /// A run begins: its first conversion error will be reported.
    void beginRun();
    /// A data request goes out: nothing counted for it yet.
    void expectLine() { m_counted = false; }
    /// A line read since expectLine() converted.
    bool lineCounted() const { return m_counted; }

private:
    void onPacket(Receiver receiver, const QByteArray &text);
    void report(const QString &text);

    Session &m_session;
    bool m_counted = false;
    bool m_reportDue = true;
};
