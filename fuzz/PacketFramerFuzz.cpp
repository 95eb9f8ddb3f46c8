// SPDX-License-Identifier: GPL-3.0-or-later
// Drives PacketFramer with a script of receiver switches and byte chunks
// and compares every delivery with a plain model of the framing rules.
//
// Script, one operation per leading byte:
//   0x00-0x7F  feed the next (op + 1) bytes in one call
//   0x80-0x9F  enable the receivers in mask op & 0x1F (bit n = receiver n)
//   0xA0-0xBF  disable the receivers in mask op & 0x1F
//   0xC0-0xDF  from now on, every delivery's handler enables mask op & 0x1F
//   0xE0-0xFF  the next delivery's handler feeds the next (op & 0x1F) + 1
//              bytes itself, as a handler that waits again would
#include "FuzzCheck.h"
#include "PacketFramer.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <array>
#include <functional>
#include <type_traits>
#include <utility>

namespace {

struct Delivery {
    Receiver receiver;
    QByteArray packet;
    int depth;
    bool operator==(const Delivery &) const = default;
};

/// The rules restated in the simplest form: a receiver's start string has
/// completed when the last bytes it saw since it was last reset match it.
class ModelFramer
{
public:
    ModelFramer()
    {
        for (Receiver r : AllReceivers)
            m_receivers[indexOf(r)].start = PacketFramer::startString(r);
    }

    void enable(Receiver r) { reset(r, true); }
    void disable(Receiver r) { reset(r, false); }
    bool isEnabled(Receiver r) const { return m_receivers[indexOf(r)].enabled; }

    template<typename Deliver>
    void feed(QByteArrayView bytes, const Deliver &deliver)
    {
        for (const char byte : bytes) {
            if (m_collector < 0) {
                for (std::size_t i = 0; i < ReceiverCount; ++i) {
                    State &s = m_receivers[i];
                    if (!s.enabled)
                        continue;
                    s.seen.append(byte);
                    if (s.seen.size() > s.start.size())
                        s.seen.remove(0, 1);
                    if (s.seen.size() == s.start.size() && PacketFramer::startMatches(s.start, s.seen)) {
                        m_collector = int(i);
                        m_packet = s.seen;
                        for (State &other : m_receivers)
                            other.seen.clear();
                        break;
                    }
                }
                continue;
            }
            m_packet.append(byte);
            if (byte == '\r') {
                const auto r = Receiver(m_collector);
                const QByteArray packet = m_packet;
                disable(r);
                deliver(r, packet);
                return;
            }
            if (m_packet.size() >= PacketFramer::MaxPacket) {
                m_receivers[std::size_t(m_collector)].seen.clear();
                m_collector = -1;
                m_packet.clear();
            }
        }
    }

private:
    struct State {
        QByteArray start;
        bool enabled = false;
        QByteArray seen;
    };

    void reset(Receiver r, bool enabled)
    {
        if (m_collector == int(indexOf(r))) {
            m_collector = -1;
            m_packet.clear();
        }
        State &s = m_receivers[indexOf(r)];
        s.seen.clear();
        s.enabled = enabled;
    }

    std::array<State, ReceiverCount> m_receivers;
    int m_collector = -1;
    QByteArray m_packet;
};

void checkPacket(const PacketFramer &framer, Receiver r, const QByteArray &packet)
{
    const QByteArray start = PacketFramer::startString(r);
    FUZZ_CHECK(!framer.isEnabled(r));
    FUZZ_CHECK(packet.size() > start.size());
    FUZZ_CHECK(packet.size() <= PacketFramer::MaxPacket);
    FUZZ_CHECK(PacketFramer::startMatches(start, QByteArrayView(packet).first(start.size())));
    FUZZ_CHECK(packet.endsWith('\r'));
    // The first carriage return after the start string ends the packet.
    FUZZ_CHECK(packet.indexOf('\r', start.size()) == packet.size() - 1);
}

/// Runs the same script against the framer or the model.
template<typename Framer>
QList<Delivery> runScript(Framer &framer, const uint8_t *data, size_t size)
{
    QList<Delivery> deliveries;
    int onDeliveryEnable = 0;
    QByteArray nestedChunk;
    int depth = 0;

    auto applyMask = [&framer](int mask, bool enable) {
        for (Receiver r : AllReceivers) {
            if (mask & (1 << indexOf(r))) {
                if (enable)
                    framer.enable(r);
                else
                    framer.disable(r);
            }
        }
    };

    std::function<void(Receiver, const QByteArray &)> deliver = [&](Receiver r, const QByteArray &packet) {
        if constexpr (std::is_same_v<Framer, PacketFramer>)
            checkPacket(framer, r, packet);
        deliveries.append({r, packet, depth});
        applyMask(onDeliveryEnable, true);
        if (!nestedChunk.isEmpty() && depth < 8) {
            const QByteArray chunk = std::exchange(nestedChunk, QByteArray());
            ++depth;
            framer.feed(chunk, deliver);
            --depth;
        }
    };

    size_t i = 0;
    while (i < size) {
        const uint8_t op = data[i++];
        if (op < 0x80) {
            const size_t n = std::min<size_t>(size_t(op) + 1, size - i);
            framer.feed(QByteArrayView(reinterpret_cast<const char *>(data + i), qsizetype(n)), deliver);
            i += n;
        } else if (op < 0xA0) {
            applyMask(op & 0x1F, true);
        } else if (op < 0xC0) {
            applyMask(op & 0x1F, false);
        } else if (op < 0xE0) {
            onDeliveryEnable = op & 0x1F;
        } else {
            const size_t n = std::min<size_t>(size_t(op & 0x1F) + 1, size - i);
            nestedChunk = QByteArray(reinterpret_cast<const char *>(data + i), qsizetype(n));
            i += n;
        }
        if constexpr (std::is_same_v<Framer, PacketFramer>) {
            for (Receiver r : AllReceivers)
                FUZZ_CHECK(framer.pendingSize(r) <= PacketFramer::MaxPacket);
        }
    }
    return deliveries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PacketFramer framer;
    ModelFramer model;
    const QList<Delivery> real = runScript(framer, data, size);
    const QList<Delivery> expected = runScript(model, data, size);
    FUZZ_CHECK(real.size() == expected.size());
    for (qsizetype i = 0; i < real.size(); ++i)
        FUZZ_CHECK(real[i] == expected[i]);
    for (Receiver r : AllReceivers)
        FUZZ_CHECK(framer.isEnabled(r) == model.isEnabled(r));
    return 0;
}
