// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigWriter.h"

#include "CommandProtocol.h"
#include "PromptService.h"
#include "SensorReader.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionFlags.h"

#include <utility>

namespace {

// Sends configuration changes to the sensor as text commands, then has the configuration read
// back, either with this one-character request or through the SensorReader. As nothing is
// acknowledged, fixed waits of WriteDelayMs separate the commands. Each kind of write first clears
// GraphRunning, so that a graph run does not share the link. Parameter commands are built in the
// session's CommandText, which other code can see and which must hold the prefix when
// WriteParameter starts.
constexpr char ConfigurationRequest = 'C';

/// The low 16 bits as four upper-case hexadecimal digits, so a negative
/// value goes out as its 16-bit two's complement.
QString parameterDigits(qint32 value)
{
    // For example, 10 gives "000A", -2 gives "FFFE", and 70000 (hexadecimal 11170) loses its top
    // digit and gives "1170".
    return QStringLiteral("%1").arg(quint16(quint32(value) & 0xFFFF), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

ConfigWriter::ConfigWriter(Session &session, SensorReader &reader)
    : m_session(session)
    , m_reader(reader)
{
}

void ConfigWriter::WriteParameter(qint32 value)
{
    SensorLink &link = m_session.link;
    // A write chosen from a menu during a graph run must not share the link.
    m_session.flags.GraphRunning = false;
    link.stopCheckTimer();
    link.delay(WriteDelayMs);
    // The digits are appended, so the prefix has to be set anew before each write, as
    // writeParameter does; otherwise the previous digits would go out again in front of the new
    // ones.
    m_session.flags.CommandText += parameterDigits(value);
    link.send(m_session.flags.CommandText.toLatin1());
    link.sendTerminator();
    link.delay(WriteDelayMs);
    link.sendChar(ConfigurationRequest);
    link.sendTerminator();
    link.delay(WriteDelayMs);
    // The Auto Setup poll owns the link while its page is active.
    if (m_session.flags.ActivePage != Page::AutoSetup)
        link.startCheckTimer();
}

void ConfigWriter::writeParameter(const QString &prefix, qint32 value)
{
    m_session.flags.CommandText = prefix;
    WriteParameter(value);
}

void ConfigWriter::writeParameters(const QList<ParameterWrite> &writes)
{
    // A LinkError leaves the loop at once. The writes before it have already been sent and are not
    // taken back.
    for (const ParameterWrite &write : writes)
        writeParameter(write.prefix, write.value);
}

void ConfigWriter::RewriteRotaryOutput(const QList<ParameterWrite> &writes)
{
    if (writes.isEmpty())
        return;
    writeParameters(writes);
    reread(false);
}

void ConfigWriter::WriteModeByte()
{
    const SensorConfig &config = m_session.state.Config;
    const QString command = CommandProtocol::modeByteCommand(config.Mode.byte(), config.DataFilter);
    SensorLink &link = m_session.link;
    m_session.flags.GraphRunning = false;
    link.stopCheckTimer();
    link.send(command.toLatin1());
    link.sendTerminator();
    link.delay(WriteDelayMs);
    link.sendChar(ConfigurationRequest);
    link.sendTerminator();
    link.delay(WriteDelayMs);
    link.startCheckTimer();
}

bool ConfigWriter::isWritableConfigText(const QString &text)
{
    const QStringList commands = CommandProtocol::configTextCommands(text);
    if (commands.size() != CommandProtocol::ParameterCount)
        return false;
    // The first four characters of a command are skipped and the rest must be a hexadecimal value.
    // One bad field refuses the whole text, so the sensor is not left with half of a
    // configuration.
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

bool ConfigWriter::WriteConfigText(const QString &text)
{
    // A copy: a handler running inside the delays may replace the stored text.
    const QString copy = text;
    // Cleared before the check, so a graph run ends even when the text is then refused.
    m_session.flags.GraphRunning = false;
    if (!isWritableConfigText(copy)) {
        m_session.prompts.message(unwritableTextMessage(), QStringLiteral("Error"));
        return false;
    }
    SensorLink &link = m_session.link;
    for (const QString &command : CommandProtocol::configTextCommands(copy)) {
        m_session.flags.CommandText = command;
        link.send(command.toLatin1());
        link.sendTerminator();
        link.delay(WriteDelayMs);
    }
    reread(true);
    return true;
}

void ConfigWriter::reread(bool skipIdentify)
{
    m_reader.reread(skipIdentify);
}
