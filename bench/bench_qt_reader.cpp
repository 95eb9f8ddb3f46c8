// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt program spends on the "D" poll: QSerialPort on the event
// loop, the line assembled by the terminal as the application has it, and
// at every reply the next poll, nothing else. Beside the bare reader it
// tells how much of a live loop's cost is the event loop's own.
//
//   bench_qt_reader DEVICE SECONDS
//
// Prints "polls=N seconds=S cpu=C wakeups=W" as bench_bare_reader does.
#include "ProcessClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DEVICE SECONDS\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    QSerialPort port(QString::fromLocal8Bit(argv[1]));
    port.setBaudRate(19200);
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(port.errorString()));
        return 1;
    }
    const int fd = int(port.handle());
    termios tio{};
    tcgetattr(fd, &tio);
    tio.c_lflag &= ~tcflag_t(ECHO | ISIG | IEXTEN);
    tio.c_lflag |= ICANON;
    tio.c_cc[VEOL] = '\r';
    tcsetattr(fd, TCSANOW, &tio);
    tcflush(fd, TCIOFLUSH);

    const double seconds = std::atof(argv[2]);
    const double cpuBefore = processCpuSeconds();
    const long wakeupsBefore = processWakeups();
    QElapsedTimer clock;
    clock.start();
    long polls = 0;
    QObject::connect(&port, &QSerialPort::readyRead, &port, [&] {
        if (!port.readAll().endsWith('\r'))
            return;
        ++polls;
        if (double(clock.nsecsElapsed()) / 1e9 >= seconds) {
            std::printf("polls=%ld seconds=%.3f cpu=%.6f wakeups=%ld\n", polls, double(clock.nsecsElapsed()) / 1e9,
                        processCpuSeconds() - cpuBefore, processWakeups() - wakeupsBefore);
            std::fflush(stdout);
            QCoreApplication::exit(0);
            return;
        }
        if (::write(fd, "D\r", 2) != 2)
            QCoreApplication::exit(1);
    });
    if (::write(fd, "D\r", 2) != 2)
        return 1;
    return app.exec();
}
