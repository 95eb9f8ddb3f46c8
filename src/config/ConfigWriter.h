// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ParameterWrite.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class SensorReader;
struct Session;

/// The configuration writes: the single-parameter and mode-byte primitives
/// and the ten-command reprogramming from a stored configuration text.
/// Writes are never acknowledged; every wait processes events, so other
/// handlers may run in the middle of a write. Port failures propagate as
/// LinkError to the handler's edge.
class ConfigWriter
{
public:
    static constexpr int WriteDelayMs = 100;

    /// reader (the detector) reads the sensor back after the writes that ask for it.
    ConfigWriter(Session &session, SensorReader &reader);

    /// Appends the low 16 bits of value as four hex digits to CommandText
    /// (which holds the prefix), sends it and the configuration request.
    /// CheckTimer is off during the write and stays off on Auto Setup.
    void WriteParameter(qint32 value);
    /// Sets CommandText to prefix, then WriteParameter(value).
    void writeParameter(const QString &prefix, qint32 value);
    /// Each write in order; stops at the first port failure.
    void writeParameters(const QList<ParameterWrite> &writes);

    /// Sends a rotary sensor's joint rewrite and re-reads with the identity
    /// request. A plan without writes (an entry did not parse or the angles
    /// could not be converted) sends nothing and re-reads nothing.
    void RewriteRotaryOutput(const QList<ParameterWrite> &writes);

    /// Sends "Cal#" with the stored mode bits and data filter; CommandText is
    /// left alone and CheckTimer is restarted whatever page is active.
    void WriteModeByte();

    /// Sends the ten fields of a stored configuration reply as they stand,
    /// then re-reads the configuration only. A text that does not hold ten
    /// four-digit hexadecimal fields sends nothing, re-reads nothing and
    /// shows an error; returns whether it was sent.
    bool WriteConfigText(const QString &text);

    /// Whether text holds the ten fields WriteConfigText sends.
    static bool isWritableConfigText(const QString &text);

    /// The message shown when a stored configuration text cannot be sent.
    static QString unwritableTextMessage();

    /// Reads the sensor again: the configuration only when skipIdentify.
    void reread(bool skipIdentify);

private:
    Session &m_session;
    SensorReader &m_reader;
};
