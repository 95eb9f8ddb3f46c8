// SPDX-License-Identifier: GPL-3.0-or-later
#include "StreamCommand.h"

#include "CliError.h"
#include "CliOptions.h"
#include "CliSession.h"
#include "ConsoleOutput.h"
#include "IdentityReply.h"
#include "LinkError.h"
#include "NumberFormat.h"
#include "PortLostError.h"
#include "SafeText.h"
#include "SerialPort.h"
#include "Waits.h"
#include "DataLine.h"
#include "LiveReadingReply.h"
#include "ReadingCsv.h"

#include <QTextStream>

StreamCommand::StreamCommand(CliSession &session, bool live, std::optional<int> count, QTextStream &out,
                             QTextStream &err)
    : m_session(session)
    , m_live(live)
    , m_count(count)
    , m_out(out)
    , m_err(err)
{
}

QCoro::Task<std::optional<QString>> StreamCommand::request(StopToken stop)
{
    ExchangeRequest request;
    request.receiver = m_live ? Receiver::CmdResponsePkt : Receiver::DataPkt;
    if (m_live)
        request.command = "D";
    const ExchangeResult result = co_await m_session.link().exchange(request, stop);
    if (result.arrived())
        co_return result.text();
    if (result.cancelled())
        co_return std::nullopt;
    throw CliError(QStringLiteral("no answer from the sensor on %1 to the %2 within %3 s")
                       .arg(m_session.portLabel(),
                            m_live ? QStringLiteral("live reading request (\"D\")") : QStringLiteral("data request"))
                       .arg(std::chrono::duration_cast<std::chrono::seconds>(ExchangeRequest::DefaultTimeout).count()));
}

QCoro::Task<bool> StreamCommand::waitForTheSameSensor(StopToken stop)
{
    SensorLink &link = m_session.link();
    const SensorIdentity lost = m_session.state().Identity;
    ExchangeRequest identify;
    identify.command = "V";
    identify.receiver = Receiver::IDPkt;
    identify.flush = true;
    identify.guard = TransactGuard::MoreThanOneFree;
    while (!stop.stopRequested()) {
        co_await delayFor(WatchInterval, stop);
        SerialPort &port = link.port();
        if (stop.stopRequested() || !port.isPortAvailable(port.portNumber())) {
            m_toldOther.reset();
            continue;
        }
        bool opened = true;
        try {
            link.reopen();
        } catch (const LinkError &) {
            opened = false;
        }
        if (!opened)
            continue;
        std::optional<ExchangeResult> reply;
        try {
            reply = co_await link.exchange(identify, stop);
        } catch (const LinkError &) {
        }
        if (reply && reply->arrived()) {
            const IdentityReply identity = parseIdentityReply(reply->text(), lost);
            if (!identity.errorReply && identity.identity.SensorId == lost.SensorId
                && identity.identity.TypeCode == lost.TypeCode)
                co_return true;
            if (!identity.errorReply)
                tellAnotherSensor(identity.identity, lost);
        } else {
            m_toldOther.reset();
        }
        // Nobody answers yet, or another sensor does: the one streamed is
        // waited for.
        link.closeAsLost(QStringLiteral("not the sensor that was streamed"));
    }
    co_return false;
}

QCoro::Task<int> StreamCommand::run(StopToken stop)
{
    const SensorState &state = m_session.state();
    const LiveReadingReply::SensorFacts facts{state.sensor().IsTwoCoil(), state.Type.IsProximity,
                                              state.Config.SystemOffset, state.Type.NominalSystemOffset};
    m_out << (m_live ? ReadingCsv::liveHeader() : ReadingCsv::dataHeader()) << '\n';
    m_out.flush();
    int rows = 0;
    while (!m_count || rows < *m_count) {
        if (stop.stopRequested())
            break;
        std::optional<QString> reply;
        bool lost = false;
        try {
            reply = co_await request(stop);
        } catch (const PortLostError &) {
            if (!m_reconnect)
                throw;
            lost = true;
        }
        if (lost) {
            // The sensor that comes back has its first complaint told afresh.
            endComplaints();
            m_complaining = false;
            m_out.flush();
            m_err << CliOptions::Program << ": the sensor on " << m_session.portLabel()
                  << " went away; waiting for it to come back\n";
            m_err.flush();
            if (!co_await waitForTheSameSensor(stop))
                break;
            continue;
        }
        if (!reply)
            break;
        const QDateTime at = QDateTime::currentDateTimeUtc();
        if (m_live) {
            m_reading = LiveReadingReply::parse(*reply, m_reading, facts);
            m_out << ReadingCsv::liveRow(at, m_reading) << '\n';
        } else {
            const DataLine line = parseDataLine(*reply);
            if (!line.isValid()) {
                complain(line.errorText());
                continue;
            }
            m_out << ReadingCsv::dataRow(at, line) << '\n';
        }
        // Rows that go nowhere end the stream instead of running on unseen.
        ConsoleOutput::flush(m_out);
        ++rows;
    }
    endComplaints();
    co_return 0;
}

void StreamCommand::complain(const QString &problem)
{
    // A peer that sends garbage, alone or between its readings, must not
    // bury the terminal: the first line says what is wrong, the rest are
    // counted, and the count is told now and then while they go on.
    if (m_complaining) {
        ++m_untold;
        if (m_sinceTold.hasExpired(ComplaintInterval.count()))
            endComplaints();
        return;
    }
    m_complaining = true;
    m_sinceTold.start();
    m_err << CliOptions::Program << ": skipped a data line: " << SafeText::escaped(problem) << '\n';
    m_err.flush();
}

void StreamCommand::endComplaints()
{
    if (m_untold > 0) {
        m_err << CliOptions::Program << QStringLiteral(": \u2026 and ")
              << (m_untold == 1 ? QStringLiteral("1 more line that was not a reading")
                                : QStringLiteral("%1 more lines that were not readings")
                                      .arg(NumberFormat::formatGrouped(double(m_untold), 0)))
              << '\n';
        m_err.flush();
    }
    m_untold = 0;
    m_sinceTold.start();
}

void StreamCommand::tellAnotherSensor(const SensorIdentity &other, const SensorIdentity &own)
{
    if (m_toldOther && m_toldOther->SensorId == other.SensorId && m_toldOther->TypeCode == other.TypeCode)
        return;
    m_toldOther = other;
    m_out.flush();
    m_err << CliOptions::Program << ": "
          << SafeText::escaped(QStringLiteral("another sensor (%1 %2) answers on %3; waiting for %4 %5")
                                   .arg(other.TypeCode, other.SensorId, m_session.portLabel(), own.TypeCode,
                                        own.SensorId))
          << '\n';
    m_err.flush();
}
