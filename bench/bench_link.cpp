// SPDX-License-Identifier: GPL-3.0-or-later
// Measures what the link costs: CPU time of the process while delayFor
// waits and while configuration exchanges run against the paced simulated
// sensor, and the framing throughput.
#include "PacketFramer.h"
#include "ProcessClock.h"
#include "SensorLink.h"
#include "SimulatedPort.h"
#include "Waits.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

using namespace std::chrono_literals;

namespace {

struct Load {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double percentOfCore() const { return wallSeconds > 0 ? 100.0 * cpuSeconds / wallSeconds : 0; }
};

/// Wall and processor time from construction to load().
class Stopwatch
{
public:
    Stopwatch()
        : m_cpuBefore(processCpuSeconds())
    {
        m_wall.start();
    }
    Load load() const { return {double(m_wall.nsecsElapsed()) / 1e9, processCpuSeconds() - m_cpuBefore}; }

private:
    double m_cpuBefore = 0;
    QElapsedTimer m_wall;
};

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

/// The two waits measured one after the other; the exit status.
QCoro::Task<int> measureWaits(SensorLink &link)
{
    const Stopwatch idleClock;
    co_await delayFor(2000ms);
    const Load idle = idleClock.load();
    std::printf("delayFor 2000 ms: wall %.3f s, CPU %.4f s, %.2f %% of one core\n", idle.wallSeconds,
                idle.cpuSeconds, idle.percentOfCore());

    int answered = 0;
    ExchangeRequest request;
    request.command = "C";
    request.receiver = Receiver::ConfigStringPkt;
    const Stopwatch busyClock;
    for (int i = 0; i < 100; ++i) {
        if ((co_await link.exchange(request)).arrived())
            ++answered;
    }
    const Load busy = busyClock.load();
    std::printf("100 exchanges \"C\": %d answered, wall %.3f s, CPU %.4f s, %.2f %% of one core\n", answered,
                busy.wallSeconds, busy.cpuSeconds, busy.percentOfCore());
    co_return answered == 100 ? 0 : 1;
}

QCoro::Task<> runToExit(SensorLink &link)
{
    const int status = co_await measureWaits(link);
    QCoreApplication::exit(status);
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

    // The waits run on the application's one event loop, as in the programs.
    runToExit(link);
    const int status = app.exec();
    std::printf("Framing throughput: %.1f MB/s\n", framingMegabytesPerSecond());
    return status;
}
