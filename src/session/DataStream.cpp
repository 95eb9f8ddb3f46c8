// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataStream.h"

#include "DataLine.h"
#include "PromptService.h"
#include "Session.h"
#include "SessionModel.h"

DataStream::DataStream(Session &session)
    : m_session(session)
{
}

bool DataStream::accepts(const QString &text)
{
    const DataLine line = parseDataLine(text);
    if (!line.isValid()) {
        report(line.errorText());
        return false;
    }
    return true;
}

DataLine DataStream::DataPktStringPacket(const QString &text)
{
    const DataLine line = parseDataLine(text);
    if (line.isValid())
        m_session.model.setDataValue(line.DataValue);
    return line;
}

void DataStream::beginRun()
{
    m_reportDue = true;
}

void DataStream::report(const QString &text)
{
    if (!m_reportDue)
        return;
    m_reportDue = false;
    m_session.prompts.errorReport(text);
}
