// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

struct CliOptions;
class QCoreApplication;
class QTextStream;

/// "report": one sensor's traceability report, or with --line the line
/// report of a period, as a PDF or HTML file, from the records wherever
/// they are configured. Opens no port.
class ReportCommand
{
public:
    ReportCommand(const CliOptions &options, QTextStream &out);

    /// 0 when the file is written; no records of the sensor, a database
    /// that cannot be read or a file that cannot be written is a CliError.
    int run();

    /// The program's application object: for the report a widgets
    /// application on the offscreen platform, since laying out text needs
    /// fonts and the charts are graphics items, but neither a display; for
    /// every other command a console one.
    static std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv);

private:
    /// report --line: the statistics of a period with their charts.
    int runLine();

    const CliOptions &m_options;
    QTextStream &m_out;
};
