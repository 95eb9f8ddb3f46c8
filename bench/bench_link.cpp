// SPDX-License-Identifier: GPL-3.0-or-later
// Measures what the link costs: CPU time of the process while a Delay waits
// and while transactions run against the paced simulated sensor, and the
// framing throughput.
#include "PacketFramer.h"
#include "ProcessClock.h"
#include "SensorLink.h"
#include "SimulatedPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace {

struct Load {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double percentOfCore() const { return wallSeconds > 0 ? 100.0 * cpuSeconds / wallSeconds : 0; }
};

template<typename Work>
Load measure(Work &&work)
{
    QElapsedTimer wall;
    const double cpuBefore = processCpuSeconds();
    wall.start();
    work();
    return {double(wall.nsecsElapsed()) / 1e9, processCpuSeconds() - cpuBefore};
}

double framingMegabytesPerSecond()
{
    // A realistic mix: configuration replies with stray bytes between them.
    QByteArray stream;
    const QByteArray reply = "\n2000,2502,0800,0000,0000,03FF,0000,0100,0200,0300,0040\r";
    while (stream.size() < 8 * 1024 * 1024)
        stream += reply;
    PacketFramer framer;
    long delivered = 0;
    const PacketFramer::Deliver deliver = [&](Receiver r, const QByteArray &) {
        ++delivered;
        framer.enable(r);
    };
    framer.enable(Receiver::ConfigStringPkt);
    constexpr qsizetype Chunk = 64;
    QElapsedTimer wall;
    wall.start();
    for (qsizetype at = 0; at < stream.size(); at += Chunk)
        framer.feed(QByteArrayView(stream).sliced(at, qMin(Chunk, stream.size() - at)), deliver);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    if (delivered == 0)
        std::printf("framing delivered nothing\n");
    return double(stream.size()) / (1024.0 * 1024.0) / seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SensorLink link;
    auto port = std::make_unique<SimulatedPort>();
    SimulatedPort *sim = port.get();
    sim->setTiming(SimulatedPort::Timing::Paced);
    link.setPort(std::move(port));
    sim->open();

    const Load idle = measure([&] { link.delay(2000); });
    std::printf("Delay 2000 ms: wall %.3f s, CPU %.4f s, %.2f %% of one core\n", idle.wallSeconds,
                idle.cpuSeconds, idle.percentOfCore());

    int answered = 0;
    const Load busy = measure([&] {
        for (int i = 0; i < 100; ++i) {
            link.transact(Receiver::ConfigStringPkt, "C");
            if (link.packetArrived(Receiver::ConfigStringPkt))
                ++answered;
        }
    });
    std::printf("100 transactions \"C\": %d answered, wall %.3f s, CPU %.4f s, %.2f %% of one core\n", answered,
                busy.wallSeconds, busy.cpuSeconds, busy.percentOfCore());

    std::printf("Framing throughput: %.1f MB/s\n", framingMegabytesPerSecond());
    return answered == 100 ? 0 : 1;
}
