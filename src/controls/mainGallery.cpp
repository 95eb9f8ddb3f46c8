// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the painted controls side by side, fed by moving values, set up as
// the pages that use them set them up. With --screenshot FILE the window is
// saved after --after seconds and the program ends.
#include "ColorValue.h"
#include "TCompass.h"
#include "TEightCoilDisplay.h"
#include "TLinearDisplay.h"
#include "TQuarnWindsock.h"
#include "Tpgraph.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdio>

namespace {

// Builds one window of controls at fixed positions and drives them all from a single 40 ms timer.
// Each control and caption is a child of the window, which deletes it; the window, the tick
// counter and the timer are locals of main and live until the event loop returns. Every tick turns
// the counter into sine values and hands them to the controls, so a run shows the same sequence
// each time.
void caption(QWidget *parent, const QString &text, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save the window to <file> and quit."),
                                        QStringLiteral("file"));
    const QCommandLineOption after(QStringLiteral("after"), QStringLiteral("Seconds before the screenshot (4)."),
                                   QStringLiteral("seconds"), QStringLiteral("4"));
    parser.addOption(screenshot);
    parser.addOption(after);
    // Ends the program here for --help or an unknown option, before a window exists.
    parser.process(app);

    QWidget window;
    window.setWindowTitle(QStringLiteral("VerroLink painted controls"));
    window.resize(900, 560);

    caption(&window, QStringLiteral("Position (line, centred zero)"), 10, 6);
    auto *position = new Tpgraph(&window);
    position->setGeometry(10, 26, 377, 225);
    position->SetBackColor(ColorValue::White);
    position->SetAxisColor(ColorValue::Black);
    position->SetForeColor(ColorValue::Silver);
    // The fed values stay within 420 + 90 = 510 either side of zero, and 600 is already a multiple
    // of the default gradient of 100, so it is not raised.
    position->SetScale(600);

    caption(&window, QStringLiteral("Strength (line, step 1)"), 400, 6);
    auto *strength = new Tpgraph(&window);
    strength->setGeometry(400, 26, 249, 217);
    strength->SetForeColor(ColorValue::Gray);
    strength->SetBackColor(ColorValue::White);
    strength->SetAxisColor(ColorValue::White);
    strength->SetRightYAxisColor(ColorValue::White);
    strength->SetStepSize(1);
    strength->SetGradient(100);
    strength->SetScale(2500);
    // This trace runs from 700 to 2100 and has no negative half to show.
    strength->SetAxisCentre(false);
    strength->SetRightYAxislines(false);
    strength->SetPenWidth(1);

    caption(&window, QStringLiteral("Eight-coil dial"), 665, 6);
    auto *dial = new TEightCoilDisplay(&window);
    dial->setGeometry(665, 26, 210, 210);
    dial->SetShift(30);
    dial->SetRange(300);
    dial->SetOpenSw(4096);
    dial->SetClosedSw(12000);
    dial->SetLow(0);
    dial->SetHigh(1024);
    dial->SetOffset(0);

    caption(&window, QStringLiteral("Linear display"), 10, 266);
    auto *bar = new TLinearDisplay(&window);
    bar->move(10, 286);
    bar->SetMaximum(600);
    bar->SetMinimum(-600);
    bar->SetLeftLabel(QStringLiteral("-600"));
    bar->SetMiddleLabel(QStringLiteral("Position"));
    bar->SetRightLabel(QStringLiteral("600"));
    bar->setBarColor(ColorValue::Blue);

    caption(&window, QStringLiteral("Compass (NSEW rose)"), 520, 266);
    auto *compass = new TCompass(&window);
    compass->setGeometry(520, 286, 150, 150);
    compass->SetRose(1);

    caption(&window, QStringLiteral("Windsock (ship rose, averaged)"), 690, 266);
    auto *windsock = new TQuarnWindsock(&window);
    windsock->setGeometry(690, 286, 190, 190);
    windsock->SetRose(2);
    windsock->SetRollingAverage(60);
    windsock->SetNoGustSamples(3);
    windsock->SetMagDataType(1);

    auto *gusts = new QLabel(&window);
    gusts->setGeometry(10, 380, 500, 60);
    gusts->setWordWrap(true);

    int tick = 0;
    QTimer feed;
    // The references stay valid for each tick: the locals outlive app.exec(), and ticks come only
    // from its event loop.
    QObject::connect(&feed, &QTimer::timeout, &window, [&] {
        ++tick;
        // A double, so that the divisions below keep their fractions.
        const double t = tick;
        const int value = int(420 * std::sin(t / 17) + 90 * std::sin(t / 3.1));
        position->DataPoint(ColorValue::Red, value);
        position->Update();
        // Five steps a tick make 125 a second, 8 ms apart and so faster than the chart's FrameMs
        // of 16. 5 * t + k runs on without gaps: tick 1 covers 5 to 9, tick 2 covers 10 to 14.
        for (int k = 0; k < 5; ++k) {
            strength->DataPoint(ColorValue::Blue, int(1400 + 700 * std::sin((5 * t + k) / 60)));
            strength->Update();
        }
        // Swings between 12 and 1012, inside the 0 to 1024 set as low and high.
        dial->SetRaw(int(512 + 500 * std::sin(t / 23)));
        bar->SetBar(value);
        compass->SetBearing((tick * 4) % 360);
        windsock->SetDataSample(int(80 + 40 * std::sin(t / 9)), int(300 + 120 * std::sin(t / 5)), 4, 2);
        gusts->setText(QStringLiteral("Windsock: average direction %1, average magnitude %2, gust %3 (min %4, max %5)")
                           .arg(windsock->GetAverageDirection())
                           .arg(windsock->GetAverageMagnitude())
                           .arg(windsock->GetGust())
                           .arg(windsock->GetMinGust())
                           .arg(windsock->GetMaxGust()));
    });
    feed.start(40);

    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        // The path is captured by value because file goes out of scope before the timer fires.
        // Text that is no number converts to 0, which takes the picture as soon as the event loop
        // runs.
        QTimer::singleShot(int(parser.value(after).toDouble() * 1000), &window, [&window, file] {
            if (!window.grab().save(file))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            QApplication::quit();
        });
    }
    window.show();
    return app.exec();
}
