// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordSource.h"

// Numbers reads from 1 and starts each under its ticket.
quint64 RecordSource::read(const RecordFilter &filter)
{
    const quint64 ticket = ++m_lastTicket;
    startRead(ticket, filter);
    return ticket;
}
