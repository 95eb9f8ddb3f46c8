// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataStream.h"

#include "DataLine.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"

// Turns each data packet from the link into the session's DataValue, or into at most one error
// report a run, with m_counted telling the run whether a line converted since its last request.
DataStream::DataStream(Session &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    connect(&m_session.link, &SensorLink::packetReceived, this, &DataStream::onPacket);
}

void DataStream::onPacket(Receiver receiver, const QByteArray &text)
{
    // Latin-1 keeps every byte one character, so fixed positions stay put.
    if (receiver == Receiver::DataPkt)
        DataPktStringPacket(QString::fromLatin1(text));
}

void DataStream::DataPktStringPacket(const QString &text)
{
    if (m_session.link.flags().WatchdogProbe)
        return;
    const DataLine line = parseDataLine(text);
    if (!line.isValid()) {
        report(line.errorText());
        return;
    }
    m_session.state.DataValue = line.DataValue;
    m_counted = true;
}

void DataStream::beginRun()
{
    m_reportDue = true;
}

void DataStream::report(const QString &text)
{
    if (!m_reportDue)
        return;
    // Cleared before the report opens, because the report is modal: a bad line arriving while the
    // box is still up then returns above instead of opening a second one.
    m_reportDue = false;
    m_session.prompts.errorReport(text);
}
