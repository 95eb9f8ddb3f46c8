// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

/// Misbehaviours the simulated sensor can be told to show.
struct SimFaults {
    /// No reply to anything.
    bool silent = false;
    /// The error reply to every command.
    bool errorReply = false;
    /// After each reply, a burst of stray bytes without a carriage return.
    bool garbage = false;
    /// Drop every Nth reply (0: none dropped).
    int dropEveryNth = 0;
    /// Added to the reply latency; above 2000 the link's time-out fires first.
    int extraLatencyMs = 0;
    /// The port vanishes this long after it was opened (negative: never).
    qint64 unplugAfterMs = -1;

    /// The bytes sent as garbage: no carriage return, so no reply is completed by them.
    static QByteArray garbageBytes() { return QByteArrayLiteral("\n\x00\x7f~#\xff"); }
};
