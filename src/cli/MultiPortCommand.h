// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliCommands.h"
#include "CliOptions.h"
#include "CliSettings.h"
#include "StopToken.h"

#include <QCoroTask>

#include <optional>

class QTextStream;

/// One command on several ports at once: each port its own session and its
/// own run of the one-port command, all started together. Each port's lines
/// are printed led by the port ("3: ..."), port after port in the order
/// given once all have ended; stream's rows are printed as they come, with
/// the port as their first column. Calibrations go to one records store.
class MultiPortCommand
{
public:
    MultiPortCommand(const CliOptions &options, QTextStream &out, QTextStream &err);

    void setPortFactory(CliCommands::PortFactory factory) { m_portFactory = std::move(factory); }
    void setSettings(const CliSettings &settings) { m_settings = settings; }

    /// 0 only when every port's run gave 0; otherwise the highest status
    /// of them (2, trouble, before 1, a difference or a calibration that
    /// did not take).
    QCoro::Task<int> run(StopToken stop);

    /// "port,timestamp,..." for a CSV row or header of port.
    static QString withPortColumn(const QString &port, const QString &row);

private:
    const CliOptions &m_options;
    QTextStream &m_out;
    QTextStream &m_err;
    CliCommands::PortFactory m_portFactory;
    std::optional<CliSettings> m_settings;
};
