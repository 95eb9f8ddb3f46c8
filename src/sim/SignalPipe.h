// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

#include <initializer_list>

class QSocketNotifier;

/// Hands POSIX signals to the event loop. The handler does nothing but
/// write the signal's number into a pipe; a socket notifier reads it there
/// and emits received(), where any work is safe. One instance at a time.
class SignalPipe : public QObject
{
    Q_OBJECT

public:
    explicit SignalPipe(std::initializer_list<int> signalNumbers, QObject *parent = nullptr);
    /// Gives the signals their default handling back.
    ~SignalPipe() override;

    /// False when the pipe could not be made; the signals keep their default handling then.
    bool isValid() const { return m_readFd >= 0; }

signals:
    void received(int signalNumber);

private:
    void readPipe();

    int m_readFd = -1;
    int m_writeFd = -1;
    QList<int> m_signalNumbers;
    QSocketNotifier *m_notifier = nullptr;
};
