// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigWriter.h"

#include "CommandProtocol.h"
#include "ConnectionCheck.h"
#include "SensorReader.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"
#include "Waits.h"

#include <utility>

namespace {

constexpr char ConfigurationRequest = 'C';

/// The low 16 bits as four upper-case hexadecimal digits, so a negative
/// value goes out as its 16-bit two's complement.
QString parameterDigits(qint32 value)
{
    return QStringLiteral("%1").arg(quint16(quint32(value) & 0xFFFF), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

ConfigWriter::ConfigWriter(Session &session, SensorReader &reader)
    : m_session(session)
    , m_reader(reader)
{
}

QCoro::Task<bool> ConfigWriter::sendLine(QString text, StopToken stop)
{
    const QByteArray line = text.toLatin1();
    const bool sent = co_await m_session.link.write(line, stop);
    if (!sent)
        co_return false;
    m_sent << text;
    co_return true;
}

QStringList ConfigWriter::takeSent()
{
    return std::exchange(m_sent, {});
}

QCoro::Task<> ConfigWriter::requestConfiguration(StopToken stop)
{
    // The reply is not read, but the link is kept until it is in: a reply
    // still on its way would be taken by the next exchange as its own (the
    // Auto Setup poll's "D" as a live reading, a re-read's identity request
    // as the identity).
    ExchangeRequest request;
    request.command = QByteArray(1, ConfigurationRequest);
    request.receiver = Receiver::ConfigStringPkt;
    m_sent << QString(QLatin1Char(ConfigurationRequest));
    co_await m_session.link.exchange(request, stop);
}

QCoro::Task<> ConfigWriter::WriteParameter(qint32 value, StopToken stop)
{
    SessionModel &model = m_session.model;
    m_session.check.stop();
    if (!co_await paceFor(WriteDelay, stop))
        co_return;
    model.setCommandText(model.commandText() + parameterDigits(value));
    if (!co_await sendLine(model.commandText(), stop) || !co_await paceFor(WriteDelay, stop))
        co_return;
    co_await requestConfiguration(stop);
    if (!co_await paceFor(WriteDelay, stop))
        co_return;
    // The Auto Setup poll owns the link while its page is active.
    if (!model.isActive(Page::AutoSetup))
        m_session.check.start();
}

QCoro::Task<> ConfigWriter::writeParameter(QString prefix, qint32 value, StopToken stop)
{
    m_session.model.setCommandText(prefix);
    co_await WriteParameter(value, stop);
}

QCoro::Task<> ConfigWriter::writeParameters(QList<ParameterWrite> writes, StopToken stop)
{
    for (const ParameterWrite &write : writes) {
        if (stop.cancelled())
            co_return;
        co_await writeParameter(write.prefix, write.value, stop);
    }
}

QCoro::Task<> ConfigWriter::RewriteRotaryOutput(QList<ParameterWrite> writes, StopToken stop)
{
    if (writes.isEmpty())
        co_return;
    co_await writeParameters(writes, stop);
    if (stop.cancelled())
        co_return;
    co_await reread(false, stop);
}

QCoro::Task<> ConfigWriter::WriteModeByte(StopToken stop)
{
    const SensorConfig &config = m_session.model.state().Config;
    const QString command = CommandProtocol::modeByteCommand(config.Mode.byte(), config.DataFilter);
    m_session.check.stop();
    if (!co_await sendLine(command, stop) || !co_await paceFor(WriteDelay, stop))
        co_return;
    co_await requestConfiguration(stop);
    if (!co_await paceFor(WriteDelay, stop))
        co_return;
    m_session.check.start();
}

bool ConfigWriter::isWritableConfigText(const QString &text)
{
    const QStringList commands = CommandProtocol::configTextCommands(text);
    if (commands.size() != CommandProtocol::ParameterCount)
        return false;
    for (const QString &command : commands) {
        if (!CommandProtocol::hexValue(QStringView(command).mid(4)))
            return false;
    }
    return true;
}

QString ConfigWriter::unwritableTextMessage()
{
    return QStringLiteral("No complete sensor configuration has been read, so nothing was written.");
}

QCoro::Task<bool> ConfigWriter::WriteConfigText(QString text, StopToken stop)
{
    // text is this frame's own copy: a read-out meanwhile may replace the stored one.
    if (!isWritableConfigText(text)) {
        co_await m_session.prompts.message(unwritableTextMessage(), QStringLiteral("Error"),
                                           PromptService::Buttons::Ok, stop);
        co_return false;
    }
    for (const QString &command : CommandProtocol::configTextCommands(text)) {
        m_session.model.setCommandText(command);
        if (!co_await sendLine(command, stop) || !co_await paceFor(WriteDelay, stop))
            co_return true;
    }
    co_await reread(true, stop);
    co_return true;
}

QCoro::Task<bool> ConfigWriter::reread(bool skipIdentify, StopToken stop)
{
    co_return co_await m_reader.reread(skipIdentify, stop);
}
