// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds a server's byte stream to TelnetDecoder, whole and cut into pieces,
// and to TelnetNegotiation, checking that the cuts change nothing, that
// nothing kept grows past its bound, and that the answers stay bounded.
//
// The first byte chooses the cuts: piece n is ((first >> (n % 8)) & 7) + 1
// bytes long, so one input is tried with many ways of splitting commands.
#include "FuzzCheck.h"
#include "Telnet.h"
#include "TelnetDecoder.h"
#include "TelnetNegotiation.h"

#include <QByteArray>
#include <QList>

#include <algorithm>

namespace {

struct Event {
    bool isOption;
    uchar verb;
    uchar option;
    QByteArray payload;
    /// Data bytes decoded before the event.
    qsizetype at;
    bool operator==(const Event &) const = default;
};

class Recorder : public TelnetDecoder::Handler
{
public:
    explicit Recorder(const QByteArray &data)
        : m_data(data)
    {
    }

    void option(uchar verb, uchar option) override
    {
        FUZZ_CHECK(verb >= Telnet::WILL);
        events.append({true, verb, option, {}, m_data.size()});
        answers += negotiation.receive(verb, option).size();
    }
    void subnegotiation(uchar option, QByteArrayView payload) override
    {
        FUZZ_CHECK(payload.size() <= TelnetDecoder::MaxSubnegotiation);
        events.append({false, 0, option, payload.toByteArray(), m_data.size()});
    }

    QList<Event> events;
    qsizetype answers = 0;
    TelnetNegotiation negotiation{{Telnet::Binary, Telnet::SuppressGoAhead, Telnet::ComPort},
                                  {Telnet::Binary, Telnet::SuppressGoAhead}};

private:
    const QByteArray &m_data;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t cuts = data[0];
    const QByteArrayView stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    QByteArray whole;
    Recorder wholeEvents(whole);
    TelnetDecoder wholeDecoder;
    wholeDecoder.decode(stream, whole, wholeEvents);

    QByteArray pieces;
    Recorder pieceEvents(pieces);
    TelnetDecoder pieceDecoder;
    qsizetype at = 0;
    for (int n = 0; at < stream.size(); ++n) {
        const qsizetype length = std::min<qsizetype>(((cuts >> (n % 8)) & 7) + 1, stream.size() - at);
        pieceDecoder.decode(stream.sliced(at, length), pieces, pieceEvents);
        at += length;
    }

    FUZZ_CHECK(whole == pieces);
    FUZZ_CHECK(wholeEvents.events == pieceEvents.events);
    FUZZ_CHECK(wholeDecoder.droppedSubnegotiations() == pieceDecoder.droppedSubnegotiations());
    FUZZ_CHECK(whole.size() <= stream.size());
    // Without a single IAC the stream is all data.
    if (!stream.contains(char(Telnet::IAC)))
        FUZZ_CHECK(whole == stream);
    // The data re-escaped decodes to itself: doubling and undoubling agree.
    QByteArray again;
    Recorder none(again);
    TelnetDecoder().decode(Telnet::escaped(whole), again, none);
    FUZZ_CHECK(again == whole && none.events.isEmpty());

    FUZZ_CHECK(wholeEvents.negotiation.answers() <= TelnetNegotiation::MaxAnswers);
    FUZZ_CHECK(wholeEvents.answers <= 3 * qsizetype(TelnetNegotiation::MaxAnswers));
    return 0;
}
