// SPDX-License-Identifier: GPL-3.0-or-later
// Measures what the painted controls cost at the line rate: one live step of
// the position and strength charts once their traces are full, a full redraw
// of the position chart, a dial value and a bar value. Each figure is the
// median of many runs; allocations are counted in the measured calls only.
#include "ColorValue.h"
#include "TEightCoilDisplay.h"
#include "TLinearDisplay.h"
#include "Tpgraph.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<long> g_newCalls{0};
std::atomic<long> g_mallocCalls{0};
bool g_counting = false;

} // namespace

// Every allocation of the process, the Qt libraries' included, passes through
// here. Address sanitizer builds keep their own allocator.
#if !defined(__SANITIZE_ADDRESS__)
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);

void *malloc(size_t size)
{
    if (g_counting)
        ++g_mallocCalls;
    return __libc_malloc(size);
}

void *calloc(size_t count, size_t size)
{
    if (g_counting)
        ++g_mallocCalls;
    return __libc_calloc(count, size);
}

void *realloc(void *pointer, size_t size)
{
    if (g_counting)
        ++g_mallocCalls;
    return __libc_realloc(pointer, size);
}
}

void *operator new(size_t size)
{
    if (g_counting)
        ++g_newCalls;
    // Straight to the C library, so that malloc() above counts only the
    // allocations that do not come through here.
    if (void *p = __libc_malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void *operator new[](size_t size)
{
    return operator new(size);
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete[](void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, size_t) noexcept
{
    std::free(p);
}

void operator delete[](void *p, size_t) noexcept
{
    std::free(p);
}
#endif

namespace {

struct Figure {
    double medianMicroseconds = 0;
    double newPerRun = 0;
    double mallocPerRun = 0;
};

/// Runs prepare (not measured) and work (measured) runs times.
template<typename Prepare, typename Work>
Figure measure(int runs, Prepare &&prepare, Work &&work)
{
    std::vector<qint64> nanoseconds;
    nanoseconds.reserve(size_t(runs));
    long newCalls = 0;
    long mallocCalls = 0;
    QElapsedTimer timer;
    for (int r = 0; r < runs; ++r) {
        prepare();
        const long newBefore = g_newCalls;
        const long mallocBefore = g_mallocCalls;
        g_counting = true;
        timer.start();
        work(r);
        const qint64 elapsed = timer.nsecsElapsed();
        g_counting = false;
        newCalls += g_newCalls - newBefore;
        mallocCalls += g_mallocCalls - mallocBefore;
        nanoseconds.push_back(elapsed);
    }
    std::nth_element(nanoseconds.begin(), nanoseconds.begin() + runs / 2, nanoseconds.end());
    return {double(nanoseconds[size_t(runs / 2)]) / 1000.0, double(newCalls) / runs, double(mallocCalls) / runs};
}

void print(const char *what, const Figure &f)
{
    std::printf("%-44s median %8.2f us   operator new %.2f   malloc %.2f per run\n", what, f.medianMicroseconds,
                f.newPerRun, f.mallocPerRun);
}

int wave(int i, int amplitude)
{
    return (i * 37) % (2 * amplitude) - amplitude;
}

/// Fills a chart until its trace is full.
void fill(Tpgraph &chart, int colour, int amplitude)
{
    for (int i = 0; !chart.Full() || i < 2 * chart.SlotCount(); ++i) {
        chart.DataPoint(colour, wave(i, amplitude));
        chart.Update();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int Runs = 5000;
    const auto processRepaints = [] { QCoreApplication::processEvents(); };

    QWidget window;
    window.resize(900, 560);

    auto *position = new Tpgraph(&window);
    position->setGeometry(10, 10, 377, 225);
    position->SetBackColor(ColorValue::White);
    position->SetAxisColor(ColorValue::Black);
    position->SetForeColor(ColorValue::Silver);
    position->SetScale(600);

    auto *strength = new Tpgraph(&window);
    strength->setGeometry(400, 10, 249, 217);
    strength->SetForeColor(ColorValue::Gray);
    strength->SetBackColor(ColorValue::White);
    strength->SetAxisColor(ColorValue::White);
    strength->SetRightYAxisColor(ColorValue::White);
    strength->SetStepSize(1);
    strength->SetGradient(100);
    strength->SetScale(2500);
    strength->SetAxisCentre(false);
    strength->SetRightYAxislines(false);

    auto *dial = new TEightCoilDisplay(&window);
    dial->setGeometry(660, 10, 210, 210);
    dial->SetShift(30);
    dial->SetRange(300);
    dial->SetOpenSw(4096);
    dial->SetClosedSw(12000);
    dial->SetLow(0);
    dial->SetHigh(1024);

    auto *bar = new TLinearDisplay(&window);
    bar->move(10, 260);
    bar->SetMaximum(600);
    bar->SetMinimum(-600);
    bar->setBarColor(ColorValue::Blue);

    window.show();
    processRepaints();
    fill(*position, ColorValue::Red, 700);
    fill(*strength, ColorValue::Blue, 2500);
    processRepaints();

    // The counters themselves: an image buffer comes from malloc, a QObject
    // from operator new.
    const Figure check = measure(10, [] {}, [](int) {
        QImage image(64, 64, QImage::Format_RGB32);
        QObject object;
        image.fill(0);
    });
    std::printf("Counter check (one QImage and one QObject): operator new %.2f, malloc %.2f per run\n", check.newPerRun,
                check.mallocPerRun);
    std::printf("Runs per figure: %d; each measured call is preceded by a pass of the event loop that paints what is due\n",
                Runs);
    print("position chart 377x225, live step (Full)", measure(Runs, processRepaints, [&](int i) {
              position->DataPoint(ColorValue::Red, wave(i, 700));
              position->Update();
          }));
    print("strength chart 249x217, live step (Full)", measure(Runs, processRepaints, [&](int i) {
              strength->DataPoint(ColorValue::Blue, wave(i, 2500));
              strength->Update();
          }));
    print("position chart 377x225, full Replay", measure(Runs / 5, processRepaints, [&](int) { position->Replay(); }));
    print("dial 210, SetRaw (pointer moves)", measure(Runs, processRepaints, [&](int i) {
              dial->SetRaw(i % 2 ? 300 : 700);
          }));
    print("bar display, SetBar (marker moves)", measure(Runs, processRepaints, [&](int i) {
              bar->SetBar(i % 2 ? -250 : 410);
          }));

    // The same steps with the control hidden: what the drawing itself costs
    // and allocates, without the repaint request to the window system.
    window.hide();
    processRepaints();
    const auto nothing = [] {};
    print("position chart live step, hidden", measure(Runs, nothing, [&](int i) {
              position->DataPoint(ColorValue::Red, wave(i, 700));
              position->Update();
          }));
    print("strength chart live step, hidden", measure(Runs, nothing, [&](int i) {
              strength->DataPoint(ColorValue::Blue, wave(i, 2500));
              strength->Update();
          }));
    print("dial SetRaw, hidden", measure(Runs, nothing, [&](int i) { dial->SetRaw(i % 2 ? 300 : 700); }));
    print("bar SetBar, hidden", measure(Runs, nothing, [&](int i) { bar->SetBar(i % 2 ? -250 : 410); }));
    return 0;
}
