// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataStream.h"

#include "PromptService.h"
#include "Session.h"

// Turns delivered text into a data line, or into nothing plus an error report, which a flag lets
// through once and beginRun arms again for the next run.
DataStream::DataStream(Session &session)
    : m_session(session)
{
}

std::optional<DataLine> DataStream::read(const QString &text)
{
    DataLine line = parseDataLine(text);
    if (!line.isValid()) {
        report(line.errorText());
        return std::nullopt;
    }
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
