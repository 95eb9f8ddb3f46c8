// SPDX-License-Identifier: GPL-3.0-or-later
// The station window on N sockets, each its own verrolink-sim on a
// pseudo-terminal, paced at the line's rate: every sensor calibrated again
// and again, all at once, for the given time. Reports each port's rate of
// calibration samples against what its line allows, the processor time
// the whole process used, and how long the window took to answer input
// (key presses posted every 20 ms) while all sockets run.
//
//   bench_station [SOCKETS [SECONDS]]        defaults 8 and 10
#include "ProcessClock.h"
#include "RecordStore.h"
#include "SimProcess.h"
#include "Station.h"
#include "StationSocket.h"
#include "TFrmStation.h"
#include "Wakeup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

namespace {

/// A sample: the bare return, then "+0005" and its return, at 10 bits a
/// byte on the simulator's 19200 baud, after its reply latency.
constexpr double LatencyMs = 3.0;
constexpr double BytesPerSample = 1 + 6;
constexpr double LineSamplesPerSecond = 1000.0 / (BytesPerSample * 10.0 * 1000.0 / 19200.0 + LatencyMs);

/// Times how long input posted to the window waits for the event loop.
class InputProbe : public QObject
{
public:
    explicit InputProbe(QWidget &target)
        : m_target(target)
    {
        m_target.installEventFilter(this);
        m_clock.start();
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_posted.push_back(m_clock.nsecsElapsed());
            QCoreApplication::postEvent(&m_target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
        });
    }
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    std::vector<double> latenciesMs() const { return m_latencies; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_target && event->type() == QEvent::KeyPress && !m_posted.empty()) {
            m_latencies.push_back(double(m_clock.nsecsElapsed() - m_posted.front()) / 1e6);
            m_posted.pop_front();
            return true;
        }
        return false;
    }

private:
    QWidget &m_target;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::deque<qint64> m_posted;
    std::vector<double> m_latencies;
};

struct PortRate {
    int samples = 0;
    double seconds = 0;
    double rate() const { return seconds > 0 ? samples / seconds : 0; }
};

/// The intervals between the sample requests of each calibration the
/// simulator logged: from its first sample to its last, run by run.
PortRate rateOf(const QList<SimProcess::Logged> &logged)
{
    PortRate rate;
    std::vector<double> run;
    const auto close = [&] {
        if (run.size() > 1) {
            rate.samples += int(run.size()) - 1;
            rate.seconds += (run.back() - run.front()) / 1000.0;
        }
        run.clear();
    };
    bool sampling = false;
    for (const SimProcess::Logged &l : logged) {
        if (l.line.isEmpty()) {
            if (sampling)
                run.push_back(l.atMs);
            continue;
        }
        close();
        sampling = l.line == QLatin1String("Qwong#1910");
    }
    close();
    return rate;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(p * double(values.size()))));
}

/// Resumes when a signal of the station's has come.
QCoro::Task<> nextChange(Station &station)
{
    Wakeup changed;
    const auto connection = QObject::connect(&station, &Station::socketChanged, &station, [&changed](int) { changed.wakeLater(0); });
    co_await changed;
    QObject::disconnect(connection);
}

QCoro::Task<> measure(TFrmStation &window, std::vector<std::unique_ptr<SimProcess>> &sims, double seconds, int &status)
{
    Station &station = window.station();
    QElapsedTimer clock;
    clock.start();
    const auto allReady = [&] {
        return std::all_of(station.sockets().cbegin(), station.sockets().cend(),
                           [](const auto &s) { return s->state().isReady(); });
    };
    while (!allReady() && clock.elapsed() < 20000)
        co_await nextChange(station);
    if (!allReady()) {
        std::fprintf(stderr, "not every sensor was identified\n");
        status = 1;
        window.close();
        co_return;
    }
    for (auto &sim : sims)
        sim->takeLogged();

    InputProbe probe(*window.findChild<QLineEdit *>(QStringLiteral("EdStationPorts")));
    probe.start();
    const double cpuAtStart = processCpuSeconds();
    clock.restart();
    int calibrations = 0;
    while (clock.elapsed() < qint64(seconds * 1000)) {
        // The first round as Calibrate All starts it; then every socket's
        // own Calibrate, as for the operator's next sensor.
        int started = station.calibrateAll();
        if (started == 0) {
            for (size_t i = 0; i < station.sockets().size(); ++i) {
                if (station.sockets()[i]->state().canCalibrate()) {
                    station.calibrate(int(i));
                    ++started;
                }
            }
        }
        calibrations += started;
        while (station.isCalibrating())
            co_await nextChange(station);
    }
    const double wall = double(clock.elapsed()) / 1000.0;
    const double cpu = processCpuSeconds() - cpuAtStart;
    probe.stop();

    std::vector<double> rates;
    for (size_t i = 0; i < sims.size(); ++i) {
        const PortRate r = rateOf(sims[i]->takeLogged());
        rates.push_back(r.rate());
    }
    const auto [lowest, highest] = std::minmax_element(rates.cbegin(), rates.cend());
    const std::vector<double> latencies = probe.latenciesMs();
    std::printf("%zu sockets, %.1f s, %d calibrations (%d passed today at this station)\n", sims.size(), wall,
                calibrations, station.counts().passed);
    std::printf("  samples/s per port: lowest %.1f, median %.1f, highest %.1f; the line allows %.1f "
                "(lowest %.0f %%)\n",
                *lowest, percentile(rates, 0.5), *highest, LineSamplesPerSecond, 100.0 * *lowest / LineSamplesPerSecond);
    std::printf("  processor: %.2f s in %.1f s = %.1f %% of one core\n", cpu, wall, 100.0 * cpu / wall);
    std::printf("  input latency over %zu key presses: median %.2f ms, 99th percentile %.2f ms, highest %.2f ms\n",
                latencies.size(), percentile(latencies, 0.5), percentile(latencies, 0.99),
                latencies.empty() ? 0.0 : *std::max_element(latencies.cbegin(), latencies.cend()));
    window.close();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Settings of its own: the operator's station options stay as they are.
    QCoreApplication::setOrganizationName(QStringLiteral("VerroLink benchmarks"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_station"));
    const int sockets = std::clamp(argc > 1 ? std::atoi(argv[1]) : 8, 1, Station::MaxSockets);
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;

    QTemporaryDir dir;
    std::vector<std::unique_ptr<SimProcess>> sims;
    QList<StationPort> ports;
    for (int i = 0; i < sockets; ++i) {
        const QString link = dir.filePath(QStringLiteral("socket%1").arg(i + 1));
        sims.push_back(std::make_unique<SimProcess>(QStringList{QStringLiteral("--log"), QStringLiteral("--link"), link}));
        if (sims.back()->device().isEmpty()) {
            std::fprintf(stderr, "verrolink-sim did not start\n");
            return 1;
        }
        ports << *StationPort::parse(link);
    }
    RecordStore::Config config = RecordStore::Config::forUrl(RecordsUrl::sqlite(dir.filePath(QStringLiteral("records.sqlite"))));
    config.origin.station = QStringLiteral("Bench");
    auto *window = new TFrmStation(std::make_unique<RecordStore>(config));
    window->station().setInstallation(0, 1.0);
    window->usePorts(ports);
    window->show();
    int status = 0;
    QObject::connect(window, &TFrmStation::closed, &app, [&status] { QCoreApplication::exit(status); });
    measure(*window, sims, seconds, status);
    const int code = app.exec();
    delete window;
    return code;
}
