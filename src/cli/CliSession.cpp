// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSession.h"

#include "CliError.h"
#include "LinkError.h"
#include "PortLostError.h"
#include "SerialPort.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <optional>

using namespace std::chrono_literals;

CliSession::CliSession(std::unique_ptr<SerialPort> port, QString portLabel, qint32 configOffset)
    : m_portLabel(std::move(portLabel))
{
    m_session.setPort(std::move(port));
    m_session.model().setInstallation(configOffset, m_session.model().state().CalFac);
    // No splash and no start-up: a failed read is reported, not covered up.
    m_session.model().setStartingUp(false);
}

CliSession::~CliSession()
{
    m_session.owner().close();
    SensorLink &link = m_session.link();
    if (link.hasPort() && link.port().isOpen())
        link.port().close();
}

void CliSession::open()
{
    try {
        m_session.link().port().open();
    } catch (const LinkError &e) {
        throw CliError(QStringLiteral("cannot open %1: %2").arg(m_portLabel, e.message()));
    }
}

QString CliSession::withoutPortName(const QString &message)
{
    // A network port's messages start with its name, which the label has.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://\\S*: "));
    return QString(message).remove(name);
}

void CliSession::noAnswer(const QString &what) const
{
    // The seconds come from the default time-out of an exchange, so the message follows a change
    // there; the cast drops fractions of a second.
    throw CliError(QStringLiteral("no answer from the sensor on %1 to %2 within %3 s")
                       .arg(m_portLabel, what)
                       .arg(std::chrono::duration_cast<std::chrono::seconds>(ExchangeRequest::DefaultTimeout).count()));
}

QCoro::Task<> CliSession::detect(StopToken stop)
{
    // The identity query exactly as detection sends it, then detection's
    // configuration-only read: one time-out is enough to know that nobody
    // answers.
    SensorLink &link = m_session.link();
    link.clearFailure();
    ExchangeRequest identify;
    identify.command = "V";
    identify.receiver = Receiver::IDPkt;
    identify.flush = true;
    identify.guard = TransactGuard::MoreThanOneFree;
    std::optional<ExchangeResult> answer;
    try {
        answer = co_await link.exchange(identify, stop);
    } catch (const PortLostError &e) {
        // A network port is opened while the first command waits: a server
        // that refuses or cannot be reached is told as a port that would
        // not open.
        throw CliError(QStringLiteral("cannot open %1: %2").arg(m_portLabel, withoutPortName(e.message())));
    }
    const ExchangeResult &reply = *answer;
    if (reply.cancelled())
        throw CliError(QStringLiteral("interrupted"));
    // Every detection leaves its identification record, as in the window.
    if (!reply.arrived()) {
        m_session.detection().reportIdentification(QString(), QStringLiteral("no answer to \"V\""));
        noAnswer(QStringLiteral("the identity query"));
    }
    if (!m_session.detection().IDPktStringPacket(reply.text())) {
        m_session.detection().reportIdentification(reply.text(), QStringLiteral("the sensor rejected the identity query"));
        throw CliError(QStringLiteral("the sensor on %1 rejected the identity query").arg(m_portLabel));
    }
    try {
        co_await rereadConfiguration(stop);
    } catch (const CliError &) {
        if (!stop.cancelled())
            m_session.detection().reportIdentification(reply.text(), QStringLiteral("no configuration read"));
        throw;
    }
    m_session.detection().reportIdentification(reply.text(), QString());
}

QCoro::Task<> CliSession::rereadConfiguration(StopToken stop)
{
    const bool read = co_await m_session.detection().InterrogateSensor(true, stop);
    // Nothing in a console program watches the connection.
    m_session.check().stop();
    if (stop.cancelled())
        throw CliError(QStringLiteral("interrupted"));
    if (!read)
        noAnswer(QStringLiteral("the configuration query"));
}

QCoro::Task<> CliSession::drain()
{
    QElapsedTimer clock;
    clock.start();
    const SerialPort &port = m_session.link().port();
    while (port.isOpen() && port.outBuffFree() < SerialPort::BufferSize && clock.elapsed() < 1000)
        co_await delayFor(10ms);
}
