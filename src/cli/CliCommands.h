// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliOptions.h"
#include "CliRecords.h"
#include "CliSettings.h"
#include "StopToken.h"

#include <QCoroTask>

#include <functional>
#include <memory>

class CliSession;
class ConfigFile;
class QTextStream;
class SerialPort;

/// The console program's commands. Each prints its result on out, asks on
/// err and reads the answer from in, and returns the exit status; every
/// failure is one line on err. Files are read and arguments checked before
/// the port is opened, and nothing is written to the sensor before
/// everything that could refuse the write has been checked. A command that
/// acts on a sensor keeps the records the window keeps for the same steps,
/// and ends once they are stored, or left for the next run to deliver.
class CliCommands
{
public:
    /// Makes the port a command talks to; the default makes the simulated
    /// port or a real one as the options ask.
    using PortFactory = std::function<std::unique_ptr<SerialPort>(const CliOptions &)>;

    CliCommands(const CliOptions &options, QTextStream &in, QTextStream &out, QTextStream &err);
    ~CliCommands();

    void setPortFactory(PortFactory factory) { m_portFactory = std::move(factory); }
    void setSettings(const CliSettings &settings) { m_settings = settings; }
    /// Records kept with other commands' (several ports at once): their
    /// owner closes them. Without, the command keeps and closes its own.
    void setRecords(CliRecords &records) { m_records = &records; }
    /// Cancelled when a running command must end (Ctrl+C).
    void setStopToken(StopToken stop) { m_stop = std::move(stop); }

    /// Help, version, an argument error or the command.
    QCoro::Task<int> run();

    static std::unique_ptr<SerialPort> makePort(const CliOptions &options);

private:
    QCoro::Task<int> runCommand();
    int ports();
    QCoro::Task<int> identify();
    QCoro::Task<int> read();
    QCoro::Task<int> save();
    QCoro::Task<int> diff();
    QCoro::Task<int> write();
    QCoro::Task<int> stream();
    QCoro::Task<int> calibrate();

    /// The port opened and the sensor detected; its records are kept.
    QCoro::Task<std::unique_ptr<CliSession>> openSensor();
    void reportTrouble(const QString &message);
    QString portLabel() const;
    /// The port as the records name it: as given with --port.
    QString portName() const;
    const CliSettings &settings();
    void refuseOtherType(const ConfigFile &file, const CliSession &session) const;
    bool confirmed(int count);

    const CliOptions &m_options;
    QTextStream &m_in;
    QTextStream &m_out;
    QTextStream &m_err;
    PortFactory m_portFactory;
    std::optional<CliSettings> m_settings;
    StopToken m_stop;
    CliRecords m_ownRecords{[this](const QString &line) { reportTrouble(line); }};
    CliRecords *m_records = &m_ownRecords;
};
