// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

/// Splits a Telnet byte stream from the network into the data it carries
/// and the option commands and sub-negotiations between them, as they
/// complete. It keeps no more than one sub-negotiation of at most
/// MaxSubnegotiation bytes, whatever comes: a longer one is dropped whole,
/// and everything else is handled byte by byte as it passes.
class TelnetDecoder
{
public:
    static constexpr qsizetype MaxSubnegotiation = 64;

    /// Told of what the stream says besides its data.
    class Handler
    {
    public:
        virtual ~Handler() = default;
        /// WILL, WONT, DO or DONT and its option.
        virtual void option(uchar verb, uchar option) = 0;
        /// A complete sub-negotiation of at most MaxSubnegotiation bytes,
        /// doubled 0xFF undone.
        virtual void subnegotiation(uchar option, QByteArrayView payload) = 0;
    };

    /// Appends the data bytes of input to data (0xFF undoubled) and tells
    /// handler of each command as it completes; a command cut between two
    /// inputs completes in the later one.
    void decode(QByteArrayView input, QByteArray &data, Handler &handler);

    /// Sub-negotiations dropped for their length since the start.
    quint64 droppedSubnegotiations() const { return m_dropped; }
    /// Back to the start of a stream.
    void reset();

private:
    enum class State { Data, Command, Option, SubOption, SubData, SubCommand };

    State m_state = State::Data;
    uchar m_verb = 0;
    uchar m_subOption = 0;
    bool m_subTooLong = false;
    QByteArray m_sub;
    quint64 m_dropped = 0;
};
