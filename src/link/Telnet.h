// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

/// Telnet's command bytes and the options a serial device server speaks
/// (binary transmission, suppress go-ahead, COM port control), and the
/// byte sequences that carry them.
class Telnet
{
public:
    static constexpr uchar SE = 240;
    static constexpr uchar NOP = 241;
    static constexpr uchar GA = 249;
    static constexpr uchar SB = 250;
    static constexpr uchar WILL = 251;
    static constexpr uchar WONT = 252;
    static constexpr uchar DO = 253;
    static constexpr uchar DONT = 254;
    static constexpr uchar IAC = 255;

    static constexpr uchar Binary = 0;
    static constexpr uchar SuppressGoAhead = 3;
    static constexpr uchar ComPort = 44;

    /// Data as it goes on the wire: every 0xFF doubled.
    static QByteArray escaped(QByteArrayView data);
    /// IAC, the verb (WILL, WONT, DO, DONT) and the option.
    static QByteArray command(uchar verb, uchar option);
    /// IAC SB option payload IAC SE, with 0xFF in the payload doubled.
    static QByteArray subnegotiation(uchar option, QByteArrayView payload);
};
