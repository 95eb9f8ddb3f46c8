// SPDX-License-Identifier: GPL-3.0-or-later
// The least a program can spend on the "D" poll: send it, block until the
// reply's line has ended, again, for the given time. The terminal assembles
// the line (canonical mode, the carriage return taken as its end), so the
// program wakes once a reply, however the bytes arrive.
//
//   bench_bare_reader DEVICE SECONDS
//
// Prints "polls=N seconds=S cpu=C wakeups=W": W is the voluntary context
// switches, one for each time the program slept.
#include "ProcessClock.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DEVICE SECONDS\n", argv[0]);
        return 2;
    }
    const int fd = open(argv[1], O_RDWR | O_NOCTTY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tio.c_lflag |= ICANON;
    tio.c_iflag |= ICRNL;
    cfsetspeed(&tio, B19200);
    tcsetattr(fd, TCSANOW, &tio);
    tcflush(fd, TCIOFLUSH);

    const double seconds = std::atof(argv[2]);
    const double cpuBefore = processCpuSeconds();
    const long wakeupsBefore = processWakeups();
    const double start = now();
    double end = start;
    long polls = 0;
    char line[256];
    while (end - start < seconds) {
        if (write(fd, "D\r", 2) != 2)
            return 1;
        if (read(fd, line, sizeof line) <= 0)
            return 1;
        ++polls;
        end = now();
    }
    std::printf("polls=%ld seconds=%.3f cpu=%.6f wakeups=%ld\n", polls, end - start, processCpuSeconds() - cpuBefore,
                processWakeups() - wakeupsBefore);
    return 0;
}
