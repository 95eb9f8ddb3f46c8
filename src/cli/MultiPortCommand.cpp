// SPDX-License-Identifier: GPL-3.0-or-later
#include "MultiPortCommand.h"

#include "CliRecords.h"
#include "SerialPort.h"

#include <QIODevice>
#include <QTextStream>

#include <functional>

#include <memory>
#include <vector>

namespace {

/// Takes what one port's command writes and passes it on a whole line at
/// a time, changed by lead, to a stream that every port shares.
class LineRelay : public QIODevice
{
public:
    using Lead = std::function<std::optional<QString>(const QString &line)>;

    // Keeps a reference to target, which must outlive the relay.
    LineRelay(QTextStream &target, Lead lead)
        : m_target(target)
        , m_lead(std::move(lead))
    {
        // QIODevice refuses writes until it is open, and the text stream laid over the relay does
        // not open it.
        open(QIODevice::WriteOnly);
    }

    /// What is left without its line end.
    void finish()
    {
        // The exchange empties m_pending before relaying, so a second call prints nothing.
        if (!m_pending.isEmpty())
            relay(QString::fromUtf8(std::exchange(m_pending, {})));
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // A write may end anywhere, even inside a UTF-8 character, so bytes are collected and decoded
    // only once their line is whole. After "a\nb", a is relayed and b waits for its line end or
    // finish().
    qint64 writeData(const char *data, qint64 size) override
    {
        m_pending.append(data, size);
        qsizetype end = 0;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            relay(QString::fromUtf8(m_pending.left(end)));
            m_pending.remove(0, end + 1);
        }
        // The unfinished tail counts as taken too, since m_pending keeps it.
        return size;
    }

private:
    void relay(const QString &line)
    {
        // A lead that returns nullopt drops the line.
        if (const std::optional<QString> led = m_lead(line)) {
            m_target << *led << '\n';
            m_target.flush();
        }
    }

    QTextStream &m_target;
    Lead m_lead;
    QByteArray m_pending;
};

/// One port's command, its output and its status.
struct PortRun {
    CliOptions options;
    QString out;
    QString err;
    std::unique_ptr<LineRelay> outRelay;
    std::unique_ptr<LineRelay> errRelay;
    std::unique_ptr<QTextStream> outStream;
    std::unique_ptr<QTextStream> errStream;
    // Declared last of the objects, so destroyed first; the streams then go before the relays and
    // strings they write to.
    std::unique_ptr<CliCommands> commands;
    int status = 0;
};

const QString ProgramLead = QLatin1String(CliOptions::Program) + QStringLiteral(": ");

/// "verrolink-cli: 3: no answer" from the one-port "verrolink-cli: no answer".
QString errorLine(const QString &port, const QString &line)
{
    const QString lead = port + QStringLiteral(": ");
    if (line.startsWith(ProgramLead)) {
        // A message of the link names the port already.
        const QString message = line.mid(ProgramLead.size());
        return ProgramLead + (message.startsWith(lead) ? message : lead + message);
    }
    // A line without the program's name gets only the port: "detail" from port 3 becomes "3:
    // detail".
    return lead + line;
}

// Stores the result in status, which must stay in place until the task has ended.
QCoro::Task<> carry(QCoro::Task<int> task, int &status)
{
    status = co_await std::move(task);
}

} // namespace

MultiPortCommand::MultiPortCommand(const CliOptions &options, QTextStream &out, QTextStream &err)
    : m_options(options)
    , m_out(out)
    , m_err(err)
    , m_portFactory(&CliCommands::makePort)
{
}

QString MultiPortCommand::withPortColumn(const QString &port, const QString &row)
{
    QString field = port;
    // The row is CSV already and stays untouched; only the port may need quoting. A port a,b
    // becomes "a,b" in quotes, and a quote inside it is doubled.
    if (field.contains(u',') || field.contains(u'"'))
        field = u'"' + field.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return field + u',' + row;
}

QCoro::Task<int> MultiPortCommand::run(StopToken stop)
{
    const bool streaming = m_options.command == CliOptions::Command::Stream;
    const std::optional<CliSettings> settings = m_settings;
    // One store for every port's records, closed once all have ended.
    CliRecords records([this](const QString &line) {
        m_err << ProgramLead << line << '\n';
        m_err.flush();
    });
    // Every port's stream starts with the same header; the first one is printed.
    auto headerPrinted = std::make_shared<bool>(false);
    // One reader of standard input for all runs; separate ones would each buffer away part of it.
    QTextStream in(stdin);

    std::vector<std::unique_ptr<PortRun>> runs;
    for (int i = 0; i < m_options.ports.size(); ++i) {
        // Held by pointer, so the addresses of out, err and status stay valid while the vector
        // grows.
        auto run = std::make_unique<PortRun>();
        run->options = m_options.forPort(i);
        const QString port = m_options.ports.at(i);
        if (streaming) {
            // first belongs to one port, headerPrinted to all. With ports 3 and 4, whichever line
            // comes first becomes "port,...", the other port's header is dropped, and later rows
            // begin with 3 or 4.
            run->outRelay = std::make_unique<LineRelay>(m_out, [port, headerPrinted, first = true](const QString &line) mutable
                                                        -> std::optional<QString> {
                if (std::exchange(first, false)) {
                    if (std::exchange(*headerPrinted, true))
                        return std::nullopt;
                    return MultiPortCommand::withPortColumn(QStringLiteral("port"), line);
                }
                return MultiPortCommand::withPortColumn(port, line);
            });
            run->errRelay = std::make_unique<LineRelay>(m_err, [port](const QString &line) -> std::optional<QString> {
                return errorLine(port, line);
            });
            run->outStream = std::make_unique<QTextStream>(run->outRelay.get());
            run->errStream = std::make_unique<QTextStream>(run->errRelay.get());
        } else {
            // Collected whole in the strings and printed after the last run has ended.
            run->outStream = std::make_unique<QTextStream>(&run->out);
            run->errStream = std::make_unique<QTextStream>(&run->err);
        }
        run->commands = std::make_unique<CliCommands>(run->options, in, *run->outStream, *run->errStream);
        run->commands->setPortFactory(m_portFactory);
        if (settings)
            run->commands->setSettings(*settings);
        run->commands->setStopToken(stop);
        run->commands->setRecords(records);
        runs.push_back(std::move(run));
    }
    // All started before any is awaited: the ports run side by side.
    std::vector<QCoro::Task<>> tasks;
    for (const auto &run : runs)
        tasks.push_back(carry(run->commands->run(), run->status));
    // Past this loop every run has stored its status, so the results can be gathered in port
    // order.
    for (QCoro::Task<> &task : tasks)
        co_await std::move(task);

    int status = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        PortRun &run = *runs[i];
        const QString port = m_options.ports.at(qsizetype(i));
        // Text may still sit in the stream's buffer; it must reach the relay or string before that
        // is finished or split.
        run.outStream->flush();
        run.errStream->flush();
        if (streaming) {
            run.outRelay->finish();
            run.errRelay->finish();
        } else {
            // Skipping empty parts also drops the one after the final line end, which would print
            // as a bare port.
            for (const QString &line : run.out.split(u'\n', Qt::SkipEmptyParts))
                m_out << port << ": " << line << '\n';
            m_out.flush();
            for (const QString &line : run.err.split(u'\n', Qt::SkipEmptyParts))
                m_err << errorLine(port, line) << '\n';
            m_err.flush();
        }
        // Statuses 0, 2 and 1 give 2.
        status = std::max(status, run.status);
    }
    co_await records.close(stop.cancelled());
    co_return status;
}
