// SPDX-License-Identifier: GPL-3.0-or-later
#include "StreamCommand.h"

#include "CliError.h"
#include "CliOptions.h"
#include "CliSession.h"
#include "ConsoleOutput.h"
#include "DataLine.h"
#include "IdentityReply.h"
#include "LinkError.h"
#include "LivePass.h"
#include "NumberFormat.h"
#include "PortLostError.h"
#include "ReadingCsv.h"
#include "SafeText.h"
#include "SensorSession.h"
#include "SerialPort.h"
#include "Waits.h"

#include <QScopeGuard>
#include <QTextStream>

// Streams a sensor's readings as CSV rows until a count is reached, a stop is requested or an
// error ends it. run() prints the header, then either sends data requests itself through request()
// or hands over to streamLive(), which prints rows from a signal of the session's model while the
// poll does the asking. Both loops share lost(), which takes over when the port goes away and
// reconnecting is on, and returns true once the same sensor answers. Rows go to m_out and messages
// for people to m_err.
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
    // run() takes the empty result as the end of the stream, not as a failure. An answer that did
    // arrive has been returned before this test.
    if (result.cancelled())
        co_return std::nullopt;
    throw CliError(QStringLiteral("no answer from the sensor on %1 to the %2 within %3 s")
                       .arg(m_session.portLabel(), QStringLiteral("data request"))
                       .arg(std::chrono::duration_cast<std::chrono::seconds>(ExchangeRequest::DefaultTimeout).count()));
}

QCoro::Task<bool> StreamCommand::waitForTheSameSensor(StopToken stop)
{
    SensorLink &link = m_session.link();
    // A copy, because the comparison below needs the identity from before the loss, whatever the
    // model holds by then.
    const SensorIdentity lost = m_session.state().Identity;
    ExchangeRequest identify;
    identify.command = "V";
    identify.receiver = Receiver::IDPkt;
    identify.flush = true;
    identify.guard = TransactGuard::MoreThanOneFree;
    while (!stop.stopRequested()) {
        // The wait opens each round, so every continue below is paced by it and a missing device
        // is not polled without pause.
        co_await delayFor(WatchInterval, stop);
        SerialPort &port = link.port();
        // The stop is tested again because it may have come during the wait. With the device gone,
        // another sensor found later counts as news and is told again.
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
        // Stays empty when the exchange throws, so a link error and a missing answer take the same
        // path below.
        std::optional<ExchangeResult> reply;
        try {
            reply = co_await link.exchange(identify, stop);
        } catch (const LinkError &) {
        }
        if (reply && reply->arrived()) {
            const IdentityReply identity = parseIdentityReply(reply->text(), lost);
            // Serial and type code must both match. An error reply counts neither as the same
            // sensor nor as another one: nothing is told, the link is closed and the next round
            // tries again.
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

QCoro::Task<bool> StreamCommand::lost(StopToken stop)
{
    // The sensor that comes back has its first complaint told afresh.
    endComplaints();
    m_complaining = false;
    // Rows still in the buffer go out first, so that on a shared terminal they stand before the
    // message.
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
    // Without a count only a stop or an error ends the loop; a count of 0 prints the header alone.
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
            // co_await is not allowed inside a catch handler, so the loss is only noted here and
            // waited out below.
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
        // A skipped line does not use up the count: with a count of 5 and two bad lines, seven
        // requests are sent.
        if (!line.isValid()) {
            complain(line.errorText());
            continue;
        }
        m_out << ReadingCsv::dataRow(at, line) << '\n';
        // Rows that go nowhere end the stream instead of running on unseen.
        ConsoleOutput::flush(m_out);
        ++rows;
    }
    endComplaints();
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
            // The slot only notes the silence and ends the poll; the error is thrown after the
            // loop, since an exception must not leave a slot called by Qt.
            if (pass.timedOut) {
                silent = true;
                enough();
                return;
            }
            if (!pass.arrived)
                return;
            m_out << ReadingCsv::liveRow(QDateTime::currentDateTimeUtc(), model.state().Live) << '\n';
            // rows is raised only when a count was given. With a count of 3 the third row brings
            // it to 3 and ends the poll.
            m_out.flush();
            // Rows that go nowhere end the stream instead of running on unseen.
            if (m_out.status() == QTextStream::WriteFailed || (m_count && ++rows >= *m_count))
                enough();
        });
    // The slot refers to local variables of this coroutine, so it must be disconnected on every
    // way out, exceptions included.
    const auto disconnect = qScopeGuard([passes] { QObject::disconnect(passes); });
    // The poll is given no stop token, so a stop has to reach it through the session's owner, a
    // graceful one as a request and a cancel as cancel().
    const StopCallback interrupt = stop.onStop(StopLevel::Graceful, enough);
    const StopCallback interruptNow =
        stop.onStop(StopLevel::Cancel, [&session] { session.owner().cancel({ActivityKind::LivePoll}); });
    // Starts the poll again when it ended for none of these reasons, as after a loss that lost()
    // has waited out.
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
    ConsoleOutput::flush(m_out);
    if (silent)
        throw CliError(QStringLiteral("no answer from the sensor on %1 to the live reading request (\"D\") within %2 s")
                           .arg(m_session.portLabel())
                           .arg(std::chrono::duration_cast<std::chrono::seconds>(ExchangeRequest::DefaultTimeout).count()));
    co_return 0;
}

void StreamCommand::complain(const QString &problem)
{
    // A peer that sends garbage, alone or between its readings, must not
    // bury the terminal: the first line says what is wrong, the rest are
    // counted, and the count is told now and then while they go on.
    if (m_complaining) {
        // Counted before the interval is tested, so this line is part of the number told. No timer
        // runs: the count waits for the next bad line, a loss of the port or the end of the
        // stream. Good readings in between do not reset m_complaining; only lost() does.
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
    // Restarted even when nothing was told, so the next count is a full interval away.
    // m_complaining is left alone, and later bad lines go on being counted.
    m_sinceTold.start();
}

void StreamCommand::tellAnotherSensor(const SensorIdentity &other, const SensorIdentity &own)
{
    // waitForTheSameSensor() clears the remembered sensor when the port disappears or falls
    // silent, so the same stranger is told again after that.
    if (m_toldOther && m_toldOther->SensorId == other.SensorId && m_toldOther->TypeCode == other.TypeCode)
        return;
    m_toldOther = other;
    m_out.flush();
    // Type codes and serials come from the device, so the whole sentence is escaped before it
    // reaches the terminal.
    m_err << CliOptions::Program << ": "
          << SafeText::escaped(QStringLiteral("another sensor (%1 %2) answers on %3; waiting for %4 %5")
                                   .arg(other.TypeCode, other.SensorId, m_session.portLabel(), own.TypeCode,
                                        own.SensorId))
          << '\n';
    m_err.flush();
}
