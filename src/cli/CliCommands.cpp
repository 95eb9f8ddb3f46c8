// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliCommands.h"

#include "ActionReports.h"
#include "CalibrateCommand.h"
#include "CliError.h"
#include "CliReport.h"
#include "CliSession.h"
#include "ConfigFields.h"
#include "ConfigFile.h"
#include "ConfigFileError.h"
#include "ConfigTransfer.h"
#include "ConsoleOutput.h"
#include "LinkError.h"
#include "PortFactory.h"
#include "PortMap.h"
#include "MultiPortCommand.h"
#include "RecordsCommand.h"
#include "ReportCommand.h"
#include "SafeText.h"
#include "StatsCommand.h"
#include "SimOptions.h"
#include "SimSensorType.h"
#include "SimulatedPort.h"
#include "StreamCommand.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>

namespace {

// Statuses that diff() and write() share. They stay below CliError::Trouble, which is 2, so a
// script can tell "the values differ" from "the command failed".
constexpr int Equal = 0;
constexpr int Different = 1;

// Built afresh from the state at each call, so a comparison made after a re-read decodes with the
// type, model and offset that hold then.
DecodingContext contextOf(const SensorState &state)
{
    return DecodingContext{state.Type, ConfigDescription::modelOf(state.sensor()), state.ConfigOffset};
}

// Rethrown as CliError with its default status 2, so an unreadable file cannot be taken for status
// 1, a difference.
ConfigFile loadFile(const QString &path)
{
    try {
        return ConfigFile::load(path);
    } catch (const ConfigFileError &e) {
        throw CliError(e.message());
    }
}

QString describeType(const SensorIdentity &identity)
{
    const QString name = identity.TypeName.isEmpty() ? QStringLiteral("sensor of unknown type") : identity.TypeName;
    return QStringLiteral("%1 (%2)").arg(name, identity.TypeCode.isEmpty() ? QStringLiteral("no type code")
                                                                          : identity.TypeCode);
}

QString typeDifference(const SensorIdentity &sensor, const SensorIdentity &file)
{
    return QStringLiteral("TypeCode: sensor %1, file %2").arg(sensor.TypeCode, file.TypeCode);
}

} // namespace

// The options and the streams are kept as references and must outlive run(). makePort is only the
// default factory; setPortFactory() replaces it before the command starts.
CliCommands::CliCommands(const CliOptions &options, QTextStream &in, QTextStream &out, QTextStream &err)
    : m_options(options)
    , m_in(in)
    , m_out(out)
    , m_err(err)
    , m_portFactory(&CliCommands::makePort)
{
}

CliCommands::~CliCommands() = default;

// Takes one of three ways: an argument error ends at once, several ports go to MultiPortCommand,
// and the rest runs here with its failures turned into one line and a status. Help and version
// stay on the last way however many ports were given, as they open none. The first two return
// before the records are closed, which is right because this object has kept none by then.
QCoro::Task<int> CliCommands::run()
{
    if (!m_options.error.isEmpty()) {
        m_err << CliOptions::Program << ": " << m_options.error << '\n';
        co_return CliError::Trouble;
    }
    if (m_options.ports.size() > 1 && !m_options.help && !m_options.version) {
        MultiPortCommand many(m_options, m_out, m_err);
        many.setPortFactory(m_portFactory);
        // Handed on only when already set; otherwise m_settings stays empty and nothing is read
        // here.
        if (m_settings)
            many.setSettings(*m_settings);
        co_return co_await many.run(m_stop);
    }
    // Starts as the failure status: when runCommand() throws a LinkError or another standard
    // exception, the assignment below never happens and 2 is returned.
    int status = CliError::Trouble;
    // Holds the message until the try block is left. C++ allows no co_await inside a handler, and
    // the records must be closed after a failure too.
    std::optional<QString> trouble;
    try {
        if (m_options.help) {
            m_out << CliOptions::commandHelp(m_options.command);
            status = 0;
        } else if (m_options.version) {
            m_out << CliOptions::Program << ' ' << QCoreApplication::applicationVersion() << '\n';
            status = 0;
        } else {
            status = co_await runCommand();
        }
        // Inside the try block, so that output which cannot be delivered is reported like a
        // failure of the command itself.
        ConsoleOutput::flush(m_out);
    } catch (const CliError &e) {
        // This handler must stay ahead of the one for std::exception, from which CliError derives;
        // otherwise the exit status it carries would be lost.
        trouble = e.message();
        status = e.exitStatus();
    } catch (const LinkError &e) {
        trouble = portLabel() + QStringLiteral(": ") + e.message();
    } catch (const std::exception &e) {
        trouble = QString::fromUtf8(e.what());
    }
    if (trouble)
        reportTrouble(*trouble);
    // A failed command may have records too: a detection that failed, a
    // write that was not read back.
    // Records shared by several ports are closed by their owner.
    if (m_records == &m_ownRecords)
        co_await m_records->close(m_stop.cancelled());
    co_return status;
}

void CliCommands::reportTrouble(const QString &message)
{
    // Results printed so far go out first, so that on a terminal the error line follows the output
    // it belongs to. m_ownRecords reports through this method as well.
    m_out.flush();
    // Messages quote what the sensor sent; each stays one line, fit for a terminal.
    m_err << CliOptions::Program << ": " << SafeText::escaped(message) << '\n';
    m_err.flush();
}

// Throws for failures and returns a status otherwise; run() does the reporting. The simulated type
// is checked before the switch, so a mistyped code is refused before a port is made. A bare
// --simulate leaves the type empty and passes.
QCoro::Task<int> CliCommands::runCommand()
{
    if (m_options.simulate && !m_options.simulateType.isEmpty()
        && !SimSensorType::find(m_options.simulateType.toLatin1()))
        throw CliError(QStringLiteral("--simulate: unknown sensor type code '%1'").arg(m_options.simulateType));
    switch (m_options.command) {
    case CliOptions::Command::Ports:
        co_return ports();
    case CliOptions::Command::Identify:
        co_return co_await identify();
    case CliOptions::Command::Read:
        co_return co_await read();
    case CliOptions::Command::Save:
        co_return co_await save();
    case CliOptions::Command::Diff:
        co_return co_await diff();
    case CliOptions::Command::Write:
        co_return co_await write();
    case CliOptions::Command::Stream:
        co_return co_await stream();
    case CliOptions::Command::Calibrate:
        co_return co_await calibrate();
    case CliOptions::Command::Records:
        // The three record commands finish without a co_await and never call openSensor(), so they
        // need no sensor.
        co_return RecordsCommand(m_options, m_out).run();
    case CliOptions::Command::Report:
        co_return ReportCommand(m_options, m_out).run();
    case CliOptions::Command::Stats:
        co_return StatsCommand(m_options, m_out).run();
    // parse() leaves None without an error only together with help or version, which run() handles
    // before it comes here. The switch has no default, so a compiler can warn when a new command
    // is not handled.
    case CliOptions::Command::None:
        break;
    }
    throw CliError(QStringLiteral("no command given"));
}

const CliSettings &CliCommands::settings()
{
    // Read when a command needs them, so that listing the ports never
    // fails on a setting it does not use.
    if (!m_settings)
        m_settings = CliSettings::readDefault();
    return *m_settings;
}

// The name for people, used in error lines; portName() gives the one for records. A device path
// wins over the number, and a number is followed by its system name when PortMap knows one, as in
// "port 3 (name)", else it stands alone as "port 3".
QString CliCommands::portLabel() const
{
    if (m_options.simulate)
        return QStringLiteral("the simulated port");
    if (!m_options.devicePath.isEmpty())
        return m_options.devicePath;
    const QString device = PortMap::systemLocation(m_options.portNumber);
    return device.isEmpty() ? QStringLiteral("port %1").arg(m_options.portNumber)
                            : QStringLiteral("port %1 (%2)").arg(m_options.portNumber).arg(device);
}

// The common start of every command that talks to a sensor. Settings are read first, so a failure
// there leaves the port unopened. The caller owns the returned session and must keep it for as
// long as it uses references to its state or model.
QCoro::Task<std::unique_ptr<CliSession>> CliCommands::openSensor()
{
    const CliSettings &values = settings();
    std::unique_ptr<SerialPort> port = m_portFactory(m_options);
    // A port opened by its path does not use the number from the options; it gets 1, the same
    // value CliOptions::forPort() sets for a path.
    port->setPortNumber(m_options.devicePath.isEmpty() ? m_options.portNumber : 1);
    auto session = std::make_unique<CliSession>(std::move(port), portLabel(), values.ConfigOffset);
    // The records name the port, as a station's name its socket.
    session->model().setRecordedPort(portName());
    // Must come before open() and detect(): a detection that fails is recorded too, and would be
    // missed if the model were registered afterwards.
    m_records->keep(session->model());
    session->open();
    co_await session->detect(m_stop);
    co_return session;
}

QCoro::Task<int> CliCommands::identify()
{
    const auto session = co_await openSensor();
    const SensorState &state = session->state();
    const SensorModel model = ConfigDescription::modelOf(state.sensor());
    // JSON is tested first, so oneLine only changes its layout: with several ports each sensor
    // becomes one compact line, with a single port the object is indented.
    if (m_options.json)
        m_out << QJsonDocument(CliReport::identityJson(state.Identity, model))
                     .toJson(m_options.oneLine ? QJsonDocument::Compact : QJsonDocument::Indented);
    else if (m_options.oneLine)
        m_out << state.Identity.SensorId << ' ' << describeType(state.Identity) << '\n';
    else
        m_out << CliReport::identityText(state.Identity, model);
    co_return 0;
}

QCoro::Task<int> CliCommands::read()
{
    const auto session = co_await openSensor();
    const SensorState &state = session->state();
    // The reply is checked before it is described; a malformed one ends the command with the reply
    // quoted, instead of printing values decoded from it.
    if (const auto problem = ConfigFields::problem(state.ConfigText))
        throw CliError(QStringLiteral("the sensor's configuration reply \"%1\" cannot be decoded: %2")
                           .arg(state.ConfigText, *problem));
    const QList<DescribedValue> values = ConfigDescription::describe(state.ConfigText, contextOf(state));
    if (m_options.json) {
        QJsonObject json = CliReport::configurationJson(state.ConfigText, state.ConfigOffset, values);
        json.insert(QStringLiteral("sensor"),
                    CliReport::identityJson(state.Identity, ConfigDescription::modelOf(state.sensor())));
        m_out << QJsonDocument(json).toJson();
    } else {
        m_out << CliReport::configurationText(state.ConfigText, state.ConfigOffset, values);
    }
    co_return 0;
}

QCoro::Task<int> CliCommands::save()
{
    const auto session = co_await openSensor();
    // The failure is kept instead of thrown, because the attempt is recorded either way. Only then
    // does it become the CliError that ends the command.
    std::optional<QString> failure;
    try {
        const ConfigFile file = ConfigFile::fromSensor(session->state(), QDateTime::currentDateTimeUtc());
        file.save(m_options.file);
    } catch (const ConfigFileError &e) {
        failure = e.message();
    }
    ActionReports::configurationSaved(session->model(), QFileInfo(m_options.file).absoluteFilePath(), failure);
    if (failure)
        throw CliError(*failure);
    m_out << QStringLiteral("Saved the configuration of %1 %2 in %3.\n")
                 .arg(SafeText::escaped(describeType(session->state().Identity)),
                      SafeText::escaped(session->state().Identity.SensorId), m_options.file);
    co_return 0;
}

QCoro::Task<int> CliCommands::diff()
{
    // Loaded before the sensor is opened, so a bad file costs no detection.
    const ConfigFile file = loadFile(m_options.file);
    const auto session = co_await openSensor();
    const SensorState &state = session->state();
    if (const auto problem = ConfigFields::problem(state.ConfigText))
        throw CliError(QStringLiteral("the sensor's configuration reply cannot be compared: %1").arg(*problem));
    QStringList lines;
    // A different type code is a difference of its own: even with equal configuration texts the
    // list is not empty and the status is 1.
    if (file.identity.TypeCode != state.Identity.TypeCode)
        lines << typeDifference(state.Identity, file.identity);
    lines << ConfigTransfer::lines(ConfigTransfer::differences(state.ConfigText, file.configText, contextOf(state)));
    for (const QString &line : lines)
        m_out << SafeText::escaped(line) << '\n';
    co_return lines.isEmpty() ? Equal : Different;
}

// Compares type codes only, and says nothing when they agree. On a mismatch it throws without
// --force, and with it prints the same sentence as a warning and lets write() go on.
void CliCommands::refuseOtherType(const ConfigFile &file, const CliSession &session) const
{
    const SensorIdentity &sensor = session.state().Identity;
    if (file.identity.TypeCode == sensor.TypeCode)
        return;
    const QString message = QStringLiteral("%1 holds the configuration of a %2, but the sensor on %3 is a %4")
                                .arg(m_options.file, describeType(file.identity), session.portLabel(),
                                     describeType(sensor));
    if (!m_options.force)
        throw CliError(message + QStringLiteral("; nothing was written (--force writes it anyway)"));
    m_err << CliOptions::Program << ": warning: " << SafeText::escaped(message) << '\n';
    m_err.flush();
}

bool CliCommands::confirmed(int count)
{
    if (m_options.yes)
        return true;
    m_err << QStringLiteral("Write %1 %2 to the sensor? [y/N] ")
                 .arg(count)
                 .arg(count == 1 ? QStringLiteral("value") : QStringLiteral("values"));
    m_err.flush();
    // At the end of the input readLine() gives a null string, which matches neither answer, so a
    // closed or empty input means no. " Yes " is accepted after trimming and lowering.
    const QString answer = m_in.readLine().trimmed().toLower();
    return answer == u"y" || answer == u"yes";
}

// Order matters here: load the file, check the reply, check the type, show the differences, ask,
// write, read back. Each step before writeDifferences() can still end the command with the sensor
// unchanged. From there on, an interruption, a failed read-back raised as CliError and the final
// comparison are each recorded.
QCoro::Task<int> CliCommands::write()
{
    const ConfigFile file = loadFile(m_options.file);
    const auto session = co_await openSensor();
    const SensorState &state = session->state();
    if (const auto problem = ConfigFields::problem(state.ConfigText))
        throw CliError(QStringLiteral("the sensor's configuration reply cannot be compared: %1").arg(*problem));
    refuseOtherType(file, *session);

    const QList<ConfigTransfer::Difference> before =
        ConfigTransfer::differences(state.ConfigText, file.configText, contextOf(state));
    // Only values count here. A file of another type let through by --force, but with the same
    // values, ends as a match with no question and no record, whereas diff() would return 1.
    if (before.isEmpty()) {
        m_out << QStringLiteral("The sensor already matches %1; nothing was written.\n").arg(m_options.file);
        co_return Equal;
    }
    for (const QString &line : ConfigTransfer::lines(before))
        m_out << SafeText::escaped(line) << '\n';
    // Differences nobody could read are not agreed to.
    ConsoleOutput::flush(m_out);
    // The question counts differing fields, which is a separate calculation from the list of
    // differences printed above it.
    const int fieldCount = int(ConfigFields::differing(state.ConfigText, file.configText).size());
    if (!confirmed(fieldCount)) {
        m_err << CliOptions::Program << ": nothing was written\n";
        co_return Different;
    }

    // The record names the file as the window's Load does, and a type
    // written over with --force among the differences.
    const QString recordedPath = QFileInfo(m_options.file).absoluteFilePath();
    // The type line is added only to the recorded list; on the terminal the warning from
    // refuseOtherType() has already said it.
    QStringList differences = ConfigTransfer::lines(before);
    if (file.identity.TypeCode != state.Identity.TypeCode)
        differences.prepend(typeDifference(state.Identity, file.identity));
    ConfigTransfer &transfer = session->session().transfer();
    const QStringList commands = co_await transfer.writeDifferences(state.ConfigText, file.configText, m_stop);
    for (const QString &command : commands)
        m_out << QStringLiteral("Sent %1\n").arg(command);
    m_out.flush();
    // The outcome is passed as nullopt, neither true nor false: some commands may have been sent,
    // and without a read-back nobody knows what the sensor holds. The record lists those that were
    // sent.
    if (m_stop.cancelled()) {
        ActionReports::loadConfiguration(session->model(), recordedPath, differences, commands, std::nullopt,
                                         QStringLiteral("interrupted during the load"));
        throw CliError(QStringLiteral("interrupted while writing"));
    }
    try {
        co_await session->rereadConfiguration(m_stop);
    } catch (const CliError &) {
        ActionReports::loadConfiguration(session->model(), recordedPath, differences, commands, false,
                                         QStringLiteral("the sensor was not read back"));
        throw;
    }

    // The same comparison as before the write. It relies on state referring to the session's own
    // state, which the re-read has just refreshed; a copy taken earlier would still show the old
    // values.
    const QList<ConfigTransfer::Difference> after =
        ConfigTransfer::differences(state.ConfigText, file.configText, contextOf(state));
    ActionReports::loadConfiguration(
        session->model(), recordedPath, differences, commands, after.isEmpty(),
        after.isEmpty() ? QString() : QStringLiteral("the sensor does not match the file after loading"));
    if (after.isEmpty()) {
        m_out << QStringLiteral("The sensor now matches %1.\n").arg(m_options.file);
        co_return Equal;
    }
    // What is left is listed on m_out in the form used before the question, and the status is 1
    // rather than 2, since the sensor did answer.
    for (const QString &line : ConfigTransfer::lines(after))
        m_out << SafeText::escaped(line) << '\n';
    m_out.flush();
    m_err << CliOptions::Program << QStringLiteral(": the sensor does not match %1 after writing\n").arg(m_options.file);
    co_return Different;
}

QCoro::Task<int> CliCommands::stream()
{
    const auto session = co_await openSensor();
    StreamCommand command(*session, m_options.live, m_options.count, m_out, m_err);
    command.setReconnect(m_options.reconnect);
    co_return co_await command.run(m_stop);
}

QCoro::Task<int> CliCommands::calibrate()
{
    // The option wins over the setting. Asking before openSensor() means a missing scale is
    // reported without touching the port.
    const std::optional<double> calFac = m_options.calFactor ? m_options.calFactor : settings().CalFac;
    if (!calFac)
        throw CliError(QStringLiteral("no calibration scale: give --cal-factor F or set CalFac in the settings"));
    // Only the setting can be negative, as the pattern for --cal-factor admits no sign. A scale of
    // 0 passes both checks.
    if (*calFac < 0)
        throw CliError(QStringLiteral("the setting CalFac %1 is below 0").arg(*calFac));
    const auto session = co_await openSensor();
    CalibrateCommand command(*session, *calFac, m_out, m_err);
    const int status = co_await command.run(m_stop);
    // Awaited while the session still exists, and for status 0 and 1 alike, which is why the
    // status is held in a variable. An exception from run() skips it.
    co_await session->drain();
    co_return status;
}

// Uses the first port in its normalised form, so "--port 03" is recorded as "3". Without --port it
// is "simulated" or the default number.
QString CliCommands::portName() const
{
    if (!m_options.ports.isEmpty())
        return m_options.ports.first();
    return m_options.simulate ? QStringLiteral("simulated") : QString::number(m_options.portNumber);
}
