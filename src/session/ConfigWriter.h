// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ParameterWrite.h"
#include "StopToken.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>

class SensorReader;
struct Session;

/// The configuration writes: the single-parameter and mode-byte primitives
/// and the ten-command reprogramming from a stored configuration text.
/// Writes are never acknowledged; the reply to the configuration request
/// after a write is awaited but not read. The caller holds the link; a
/// cancel ends a write at its next step, and nothing more goes out. Port
/// failures raise LinkError to the handler's edge.
class ConfigWriter
{
public:
    static constexpr std::chrono::milliseconds WriteDelay{100};

    /// reader (detection) reads the sensor back after the writes that ask for it.
    ConfigWriter(Session &session, SensorReader &reader);

    /// Appends the low 16 bits of value as four hex digits to the model's
    /// command text (which holds the prefix), sends it and the configuration
    /// request. The connection check is off during the write and stays off
    /// on Auto Setup.
    QCoro::Task<> WriteParameter(qint32 value, StopToken stop);
    /// Sets the command text to prefix, then WriteParameter(value).
    QCoro::Task<> writeParameter(QString prefix, qint32 value, StopToken stop);
    /// Each write in order.
    QCoro::Task<> writeParameters(QList<ParameterWrite> writes, StopToken stop);

    /// Sends a rotary sensor's joint rewrite and re-reads with the identity
    /// request. A plan without writes (an entry did not parse or the angles
    /// could not be converted) sends nothing and re-reads nothing.
    QCoro::Task<> RewriteRotaryOutput(QList<ParameterWrite> writes, StopToken stop);

    /// Sends "Cal#" with the stored mode bits and data filter; the command
    /// text is left alone and the connection check restarted whatever page
    /// is active.
    QCoro::Task<> WriteModeByte(StopToken stop);

    /// Sends the ten fields of a stored configuration reply as they stand,
    /// then re-reads the configuration only. A text that does not hold ten
    /// four-digit hexadecimal fields sends nothing, re-reads nothing and
    /// shows an error; true when it was sent.
    QCoro::Task<bool> WriteConfigText(QString text, StopToken stop);

    /// Whether text holds the ten fields WriteConfigText sends.
    static bool isWritableConfigText(const QString &text);

    /// The message shown when a stored configuration text cannot be sent.
    static QString unwritableTextMessage();

    /// The command lines sent since the last call, for the action's record.
    QStringList takeSent();

    /// Reads the sensor again: the configuration only when skipIdentify.
    /// True when the read-out succeeded.
    QCoro::Task<bool> reread(bool skipIdentify, StopToken stop);

private:
    /// Sends text and the terminator once the wire is free; false when
    /// cancelled first.
    QCoro::Task<bool> sendLine(QString text, StopToken stop);
    /// The configuration request after a write, its reply let go unread;
    /// the write goes on once the reply is in or its time-out has passed.
    QCoro::Task<> requestConfiguration(StopToken stop);

    Session &m_session;
    SensorReader &m_reader;
    QStringList m_sent;
};
