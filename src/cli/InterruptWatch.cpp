// SPDX-License-Identifier: GPL-3.0-or-later
#include "InterruptWatch.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Carries a signal from its handler into the event loop: onSignal() writes a byte to one end of a
// socket pair, the notifier wakes on the other end, and onSignalByte() sets the flag and emits
// interruptedNow(). The descriptors and previous handlers are globals because a signal handler
// receives no object, which is why only one watch can exist at a time.
int signalPipe[2] = {-1, -1};
struct sigaction previousInt {};
struct sigaction previousTerm {};

void onSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace
#endif

InterruptWatch::InterruptWatch(QObject *parent)
    : QObject(parent)
{
#ifdef Q_OS_UNIX
    // On failure the notifier stays null and no handler is installed, so Ctrl+C acts as before and
    // the destructor has nothing to undo.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InterruptWatch::onSignalByte);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal are restarted where possible instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    // Installed last, when the descriptors and the notifier are ready for the handler's first
    // byte.
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
#endif
}

InterruptWatch::~InterruptWatch()
{
#ifdef Q_OS_UNIX
    if (!m_notifier)
        return;
    // The old handlers return before the descriptors close, since a late signal would otherwise
    // write to a closed or reused descriptor.
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    // The notifier goes before its descriptor, so that the event loop never watches a closed one.
    delete m_notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
#endif
}

void InterruptWatch::onSignalByte()
{
#ifdef Q_OS_UNIX
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
#endif
    // The flag is never cleared, so a wait that starts after the signal still sees it.
    m_interrupted = true;
    emit interruptedNow();
}
