// SPDX-License-Identifier: GPL-3.0-or-later
#include "TelnetDecoder.h"

#include "Telnet.h"

// Separates serial data from Telnet commands one byte at a time. The state outlives each decode()
// call, so a sequence may be split between two inputs. Plain bytes are appended to data, while
// options and complete sub-negotiations go to the handler at once, when data already holds the
// bytes that came before them. reset() drops a half-read sequence but leaves the m_dropped count.
void TelnetDecoder::reset()
{
    m_state = State::Data;
    m_verb = 0;
    m_subOption = 0;
    m_subTooLong = false;
    m_sub.clear();
}

void TelnetDecoder::decode(QByteArrayView input, QByteArray &data, Handler &handler)
{
    for (const char c : input) {
        const uchar b = uchar(c);
        switch (m_state) {
        case State::Data:
            if (b == Telnet::IAC)
                m_state = State::Command;
            else
                data += c;
            break;
        case State::Command:
            if (b == Telnet::IAC) {
                data += c;
                m_state = State::Data;
            } else if (b >= Telnet::WILL) {
                // IAC was tested above, so b is 251 to 254 here: WILL, WONT, DO or DONT.
                m_verb = b;
                m_state = State::Option;
            } else if (b == Telnet::SB) {
                m_sub.clear();
                m_subTooLong = false;
                m_state = State::SubOption;
            } else {
                // NOP, go-ahead, break, a stray SE and the rest mean nothing
                // on a serial line.
                m_state = State::Data;
            }
            break;
        case State::Option:
            m_state = State::Data;
            handler.option(m_verb, b);
            break;
        case State::SubOption:
            m_subOption = b;
            m_state = State::SubData;
            break;
        case State::SubData:
            if (b == Telnet::IAC) {
                m_state = State::SubCommand;
            } else if (m_sub.size() < MaxSubnegotiation) {
                m_sub += c;
            } else {
                // The rest is still read up to its end, so that an overlong payload does not spill
                // into the data.
                m_subTooLong = true;
            }
            break;
        case State::SubCommand:
            if (b == Telnet::IAC) {
                // A doubled 0xFF counts as one byte against the limit.
                if (m_sub.size() < MaxSubnegotiation)
                    m_sub += c;
                else
                    m_subTooLong = true;
                m_state = State::SubData;
                break;
            }
            if (b == Telnet::SE) {
                m_state = State::Data;
                if (m_subTooLong)
                    ++m_dropped;
                else
                    handler.subnegotiation(m_subOption, m_sub);
                m_sub.clear();
                break;
            }
            // Any other command inside a sub-negotiation ends it unfinished:
            // what was gathered is dropped and the command taken as it is.
            ++m_dropped;
            m_sub.clear();
            m_state = State::Command;
            // Goes one level deep only, as c is neither IAC nor SE. In IAC SB 44 1 IAC WILL 3, the
            // payload is dropped, WILL becomes the verb and 3 its option.
            decode(QByteArrayView(&c, 1), data, handler);
            break;
        }
    }
}
