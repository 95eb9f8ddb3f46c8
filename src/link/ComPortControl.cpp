// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComPortControl.h"

#include "SerialPort.h"
#include "Telnet.h"

#include <QtEndian>

namespace {

// The command byte goes first in the payload and its value follows, the same layout receive()
// takes apart.
QByteArray setting(uchar command, QByteArrayView value)
{
    QByteArray payload(1, char(command));
    payload += value;
    return Telnet::subnegotiation(Telnet::ComPort, payload);
}

// The view points at a local byte, which is enough because setting() copies it into the payload
// before returning.
QByteArray oneByte(uchar command, uchar value)
{
    const char v = char(value);
    return setting(command, QByteArrayView(&v, 1));
}

// Words for a refusal's message. An unlisted code keeps its number, so 7 reads "parity 7".
QString parityName(quint32 code)
{
    switch (code) {
    case 1:
        return QStringLiteral("no parity");
    case 2:
        return QStringLiteral("odd parity");
    case 3:
        return QStringLiteral("even parity");
    case 4:
        return QStringLiteral("mark parity");
    case 5:
        return QStringLiteral("space parity");
    default:
        return QStringLiteral("parity %1").arg(code);
    }
}

QString flowName(quint32 code)
{
    switch (code) {
    case 1:
        return QStringLiteral("no flow control");
    case 2:
        return QStringLiteral("XON/XOFF flow control");
    case 3:
        return QStringLiteral("hardware flow control");
    default:
        return QStringLiteral("flow control %1").arg(code);
    }
}

} // namespace

QByteArray ComPortControl::settingCommands()
{
    char baud[4];
    // The baud rate travels as four bytes, highest first: 19200 is 00 00 4B 00.
    qToBigEndian(quint32(SerialPort::BaudRate), baud);
    QByteArray out = setting(SetBaudRate, QByteArrayView(baud, 4));
    out += oneByte(SetDataSize, uchar(SerialPort::DataBits));
    out += oneByte(SetParity, ParityNone);
    out += oneByte(SetStopSize, OneStopBit);
    // One SetControl command carries one value, so flow control, DTR and RTS each need their own.
    out += oneByte(SetControl, NoFlowControl);
    out += oneByte(SetControl, DtrOn);
    out += oneByte(SetControl, RtsOn);
    out += oneByte(SetLineStateMask, 0);
    out += oneByte(SetModemStateMask, 0);
    return out;
}

QByteArray ComPortControl::purge(uchar which)
{
    return oneByte(PurgeData, which);
}

// Marks the setting as answered even if the value differs; the refusal is what then keeps
// isSettled() false. Only the first refusal is kept and nothing clears it, so a later matching
// answer does not settle the line. Repeated answers and their order make no difference to the
// confirmed bits.
void ComPortControl::confirm(Setting setting, quint32 got, quint32 wanted, const QString &what)
{
    if (got != wanted && !m_refusal)
        m_refusal = what;
    m_confirmed |= setting;
}

void ComPortControl::receive(QByteArrayView payload)
{
    // Taking the first byte and slicing it off both need at least one byte.
    if (payload.isEmpty())
        return;
    const uchar command = uchar(payload.front());
    const QByteArrayView value = payload.sliced(1);
    // A value that is not exactly one byte long counts as 0. No setting asks for 0, so such an
    // answer to a setting is recorded as a refusal.
    const quint32 byte = value.size() == 1 ? uchar(value.front()) : 0;
    switch (command) {
    case ServerOffset + SetBaudRate: {
        // The four bytes 00 00 25 80 give 9600, which is refused as "the server keeps the line at
        // 9600 baud, not 19200".
        const quint32 baud = value.size() == 4 ? qFromBigEndian<quint32>(value.data()) : 0;
        confirm(Baud, baud, quint32(SerialPort::BaudRate),
                QStringLiteral("the server keeps the line at %1 baud, not %2").arg(baud).arg(SerialPort::BaudRate));
        break;
    }
    case ServerOffset + SetDataSize:
        confirm(Size, byte, quint32(SerialPort::DataBits),
                QStringLiteral("the server keeps the line at %1 data bits, not %2").arg(byte).arg(SerialPort::DataBits));
        break;
    case ServerOffset + SetParity:
        confirm(Parity, byte, ParityNone, QStringLiteral("the server keeps the line at %1, not none").arg(parityName(byte)));
        break;
    case ServerOffset + SetStopSize:
        confirm(Stop, byte, OneStopBit,
                QStringLiteral("the server keeps the line at stop bit code %1, not 1 stop bit").arg(byte));
        break;
    case ServerOffset + SetControl:
        // The same command also answers for DTR and RTS; only the flow
        // control answers (codes 0 to 3 and 17 to 19) settle it.
        if (byte <= 3)
            confirm(Flow, byte, NoFlowControl,
                    QStringLiteral("the server keeps %1 on the line, not none").arg(flowName(byte)));
        break;
    // Suspend and resume come from the server unasked. They only switch isSuspended() and have no
    // part in whether the line is settled.
    case ServerOffset + FlowControlSuspend:
        m_suspended = true;
        break;
    case ServerOffset + FlowControlResume:
        m_suspended = false;
        break;
    default:
        // Line and modem state notifications, the signature, the purge and
        // mask confirmations: nothing the link needs.
        break;
    }
}
