// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignalPipe.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

/// Written from the handler, so it must be a plain descriptor.
volatile sig_atomic_t g_writeFd = -1;

// Runs in signal context, where only async-signal-safe calls such as write() are allowed; no Qt
// call may be added here.
extern "C" void writeSignalNumber(int signalNumber)
{
    // The signal may land between another call's failure and that code's look at errno, so write()
    // must not leave its own value behind.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds enough wake-ups; the byte may be lost.
    [[maybe_unused]] const ssize_t written = ::write(g_writeFd, &byte, 1);
    errno = savedErrno;
}

} // namespace

SignalPipe::SignalPipe(std::initializer_list<int> signalNumbers, QObject *parent)
    : QObject(parent)
    , m_signalNumbers(signalNumbers)
{
    int fds[2];
    // With O_NONBLOCK, a full pipe makes the handler's write fail rather than hang the process.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readFd = fds[0];
    m_writeFd = fds[1];
    // Set before the handlers are installed, so the first signal already finds its descriptor.
    g_writeFd = m_writeFd;
    m_notifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalPipe::readPipe);

    struct sigaction action {};
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : m_signalNumbers)
        ::sigaction(signalNumber, &action, nullptr);
}

SignalPipe::~SignalPipe()
{
    if (m_readFd < 0)
        return;
    // Handlers go first and the notifier before the descriptors, so neither uses a closed one.
    for (int signalNumber : m_signalNumbers)
        ::signal(signalNumber, SIG_DFL);
    g_writeFd = -1;
    delete m_notifier;
    ::close(m_writeFd);
    ::close(m_readFd);
}

void SignalPipe::readPipe()
{
    unsigned char bytes[64];
    // Reads until the pipe is empty, when read() fails with EAGAIN and ends the loop.
    for (;;) {
        const ssize_t n = ::read(m_readFd, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n; ++i)
            emit received(int(bytes[i]));
    }
}
