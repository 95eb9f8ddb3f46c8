// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliOptions.h"
#include "CliSettings.h"
#include "StopToken.h"

#include <QCoroTask>

#include <functional>
#include <memory>

class CliSession;
class ConfigFile;
class QTextStream;
class RecordStore;
class SerialPort;

/// The console program's commands. Each prints its result on out, asks on
/// err and reads the answer from in, and returns the exit status; every
/// failure is one line on err. Files are read and arguments checked before
/// the port is opened, and nothing is written to the sensor before
/// everything that could refuse the write has been checked.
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
    /// Where calibrate keeps its record; without one it opens the store of
    /// the settings for the run.
    void setRecordStore(RecordStore *store) { m_store = store; }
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

    /// The port opened and the sensor detected.
    QCoro::Task<std::unique_ptr<CliSession>> openSensor();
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
    RecordStore *m_store = nullptr;
};
