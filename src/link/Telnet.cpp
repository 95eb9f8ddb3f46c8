// SPDX-License-Identifier: GPL-3.0-or-later
#include "Telnet.h"

// Builds outgoing Telnet sequences, doubling 0xFF in data so that the receiver does not take it
// for the start of a command.
QByteArray Telnet::escaped(QByteArrayView data)
{
    QByteArray out;
    out.reserve(data.size());
    for (const char c : data) {
        out += c;
        if (uchar(c) == IAC)
            out += c;
    }
    return out;
}

QByteArray Telnet::command(uchar verb, uchar option)
{
    const char bytes[] = {char(IAC), char(verb), char(option)};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray Telnet::subnegotiation(uchar option, QByteArrayView payload)
{
    QByteArray out;
    out += char(IAC);
    out += char(SB);
    out += char(option);
    // Only the payload is escaped; the framing IACs must stay single to be read as commands.
    out += escaped(payload);
    out += char(IAC);
    out += char(SE);
    return out;
}
