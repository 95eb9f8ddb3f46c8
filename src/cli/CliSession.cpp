// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSession.h"

#include "CliError.h"
#include "LinkError.h"
#include "SerialPort.h"

#include <QElapsedTimer>

CliSession::CliSession(std::unique_ptr<SerialPort> port, QString portLabel, qint32 configOffset)
    : m_portLabel(std::move(portLabel))
{
    m_link.setPort(std::move(port));
    m_state.ConfigOffset = configOffset;
    // No splash and no start-up: a failed read is reported, not covered up.
    m_flags.StartingUp = false;
}

CliSession::~CliSession()
{
    if (m_link.hasPort() && m_link.port().isOpen())
        m_link.port().close();
}

void CliSession::open()
{
    try {
        m_link.port().open();
    } catch (const LinkError &e) {
        throw CliError(QStringLiteral("cannot open %1: %2").arg(m_portLabel, e.message()));
    }
}

void CliSession::noAnswer(const QString &what) const
{
    throw CliError(QStringLiteral("no answer from the sensor on %1 to %2 within %3 s")
                       .arg(m_portLabel, what)
                       .arg(SensorLink::TimeoutMs / 1000));
}

void CliSession::detect()
{
    // The identity query exactly as detection sends it, then detection's
    // configuration-only read: one time-out is enough to know that nobody
    // answers.
    LinkFlags &flags = m_link.flags();
    flags.CommsFailed = false;
    m_link.transact(Receiver::IDPkt, "V", {true, TransactGuard::MoreThanOneFree, {}});
    if (!m_link.packetArrived(Receiver::IDPkt))
        noAnswer(QStringLiteral("the identity query"));
    if (flags.CommsFailed)
        throw CliError(QStringLiteral("the sensor on %1 rejected the identity query").arg(m_portLabel));
    rereadConfiguration();
}

void CliSession::rereadConfiguration()
{
    m_detector.reread(true);
    if (m_link.flags().CommsFailed)
        noAnswer(QStringLiteral("the configuration query"));
    // Nothing in a console program watches the connection.
    m_link.stopCheckTimer();
}

void CliSession::drain()
{
    QElapsedTimer clock;
    clock.start();
    while (m_link.port().isOpen() && m_link.port().outBuffFree() < SerialPort::BufferSize && clock.elapsed() < 1000)
        m_link.delay(10);
}
