// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

/// The client's side of Telnet's COM port control (RFC 2217): the commands
/// that set the server's serial line to the sensor's settings (19200 baud,
/// 8 data bits, no parity, 1 stop bit, no flow control, DTR and RTS on),
/// and what the server answers to them and tells of its own accord.
///
/// The line counts as set once the server has confirmed each setting with
/// the value asked; a confirmation with another value is a refusal.
class ComPortControl
{
public:
    // Client to server; the server answers each with the code plus 100.
    static constexpr uchar Signature = 0;
    static constexpr uchar SetBaudRate = 1;
    static constexpr uchar SetDataSize = 2;
    static constexpr uchar SetParity = 3;
    static constexpr uchar SetStopSize = 4;
    static constexpr uchar SetControl = 5;
    static constexpr uchar NotifyLineState = 6;
    static constexpr uchar NotifyModemState = 7;
    static constexpr uchar FlowControlSuspend = 8;
    static constexpr uchar FlowControlResume = 9;
    static constexpr uchar SetLineStateMask = 10;
    static constexpr uchar SetModemStateMask = 11;
    static constexpr uchar PurgeData = 12;
    static constexpr uchar ServerOffset = 100;

    static constexpr uchar ParityNone = 1;
    static constexpr uchar OneStopBit = 1;
    static constexpr uchar NoFlowControl = 1;
    static constexpr uchar DtrOn = 8;
    static constexpr uchar RtsOn = 11;
    /// PURGE-DATA: the server's buffer of data received from the device,
    /// of data to be sent to it, or both.
    static constexpr uchar PurgeReceived = 1;
    static constexpr uchar PurgeToSend = 2;

    /// The sub-negotiations that set the line, in one piece: the settings,
    /// the control lines, and no line or modem state notifications wanted.
    static QByteArray settingCommands();
    /// The sub-negotiation that purges the server's buffer (PurgeReceived,
    /// PurgeToSend).
    static QByteArray purge(uchar which);

    /// A sub-negotiation payload the server sent for the COM port option.
    void receive(QByteArrayView payload);

    /// Every setting confirmed as asked.
    bool isSettled() const { return m_confirmed == AllSettings && !m_refusal; }
    /// Why the server's line is not as asked: the first setting it
    /// confirmed with another value.
    const std::optional<QString> &refusal() const { return m_refusal; }
    /// The server asked the client to stop sending for now.
    bool isSuspended() const { return m_suspended; }

private:
    enum Setting : unsigned { Baud = 1, Size = 2, Parity = 4, Stop = 8, Flow = 16 };
    static constexpr unsigned AllSettings = Baud | Size | Parity | Stop | Flow;

    void confirm(Setting setting, quint32 got, quint32 wanted, const QString &what);

    unsigned m_confirmed = 0;
    std::optional<QString> m_refusal;
    bool m_suspended = false;
};
