// SPDX-License-Identifier: GPL-3.0-or-later
#include "StreamCommand.h"

#include "CliError.h"
#include "CliOptions.h"
#include "CliSession.h"
#include "IdentityReply.h"
#include "LinkError.h"
#include "PortLostError.h"
#include "SerialPort.h"
#include "Waits.h"
#include "DataLine.h"
#include "LivePass.h"
#include "SensorSession.h"

#include <QScopeGuard>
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
    request.receiver = Receiver::DataPkt;
    const ExchangeResult result = co_await m_session.link().exchange(request, stop);
    if (result.arrived())
        co_return result.text();
    if (result.cancelled())
        co_return std::nullopt;
    throw CliError(QStringLiteral("no answer from the sensor on %1 to the %2 within %3 s")
                       .arg(m_session.portLabel(), QStringLiteral("data request"))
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
        if (stop.stopRequested() || !port.isPortAvailable(port.portNumber()))
            continue;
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
        }
        // Nobody answers yet, or another sensor does: the one streamed is
        // waited for.
        link.closeAsLost(QStringLiteral("not the sensor that was streamed"));
    }
    co_return false;
}

QCoro::Task<bool> StreamCommand::lost(StopToken stop)
{
    m_out.flush();
    m_err << CliOptions::Program << ": the sensor on " << m_session.portLabel()
          << " went away; waiting for it to come back\n";
    m_err.flush();
    co_return co_await waitForTheSameSensor(stop);
}

QCoro::Task<int> StreamCommand::run(StopToken stop)
{
    m_out << (m_live ? ReadingCsv::liveHeader() : ReadingCsv::dataHeader()) << '\n';
    m_out.flush();
    if (m_live)
        co_return co_await streamLive(stop);
    int rows = 0;
    while (!m_count || rows < *m_count) {
        if (stop.stopRequested())
            break;
        std::optional<QString> reply;
        bool portLost = false;
        try {
            reply = co_await request(stop);
        } catch (const PortLostError &) {
            if (!m_reconnect)
                throw;
            portLost = true;
        }
        if (portLost) {
            if (!co_await lost(stop))
                break;
            continue;
        }
        if (!reply)
            break;
        const QDateTime at = QDateTime::currentDateTimeUtc();
        const DataLine line = parseDataLine(*reply);
        if (!line.isValid()) {
            m_err << CliOptions::Program << ": skipped a data line: " << line.errorText() << '\n';
            m_err.flush();
            continue;
        }
        m_out << ReadingCsv::dataRow(at, line) << '\n';
        m_out.flush();
        ++rows;
    }
    co_return 0;
}

QCoro::Task<int> StreamCommand::streamLive(StopToken stop)
{
    // The Health Check page's own poll: "D" after "D", as fast as the
    // sensor answers, while its page is the session's active one.
    SensorSession &session = m_session.session();
    SessionModel &model = session.model();
    model.setActivePage(Page::HealthCheck);
    int rows = 0;
    bool silent = false;
    const auto enough = [&session] { session.owner().requestStop({ActivityKind::LivePoll}); };
    const QMetaObject::Connection passes =
        QObject::connect(&model, &SessionModel::livePassEnded, &model, [&](const LivePass &pass) {
            if (pass.timedOut) {
                silent = true;
                enough();
                return;
            }
            if (!pass.arrived)
                return;
            m_out << ReadingCsv::liveRow(QDateTime::currentDateTimeUtc(), model.state().Live) << '\n';
            m_out.flush();
            if (m_count && ++rows >= *m_count)
                enough();
        });
    const auto disconnect = qScopeGuard([passes] { QObject::disconnect(passes); });
    const StopCallback interrupt = stop.onStop(StopLevel::Graceful, enough);
    const StopCallback interruptNow =
        stop.onStop(StopLevel::Cancel, [&session] { session.owner().cancel({ActivityKind::LivePoll}); });
    while (!stop.stopRequested() && !silent && (!m_count || rows < *m_count)) {
        bool portLost = false;
        try {
            co_await session.healthPoll().HealthPoll();
        } catch (const PortLostError &) {
            if (!m_reconnect)
                throw;
            portLost = true;
        }
        if (portLost && !co_await lost(stop))
            break;
    }
    if (silent)
        throw CliError(QStringLiteral("no answer from the sensor on %1 to the live reading request (\"D\") within %2 s")
                           .arg(m_session.portLabel())
                           .arg(std::chrono::duration_cast<std::chrono::seconds>(ExchangeRequest::DefaultTimeout).count()));
    co_return 0;
}
