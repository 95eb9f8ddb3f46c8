// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingRecorder.h"

#include "FileWriter.h"
#include "ReadingCsv.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"

#include <QDateTime>
#include <QFileInfo>

// Turns the readings signalled by the model into CSV lines in a single file. The open file is
// itself the recording state: start() opens it, write() adds rows, a repeating timer flushes them,
// and finish() closes it and reports the end once per recording. The first row fixes the columns,
// and a row of the other kind ends the recording.
ReadingRecorder::ReadingRecorder(Session &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    m_flushTimer.setInterval(FlushInterval);
    connect(&m_flushTimer, &QTimer::timeout, this, &ReadingRecorder::flush);
    connect(&m_session.model, &SessionModel::graphReadingTaken, this, &ReadingRecorder::takeGraph);
    connect(&m_session.model, &SessionModel::liveReadingChanged, this, &ReadingRecorder::takeLive);
    // The rows so far are the recording; what comes after a reconnection
    // belongs to a new one.
    connect(&m_session.link, &SensorLink::portFailed, this, [this] { finish(End::Disconnected); });
}

ReadingRecorder::~ReadingRecorder()
{
    // Nobody is told any more, but every row reaches the file.
    disconnect(this, &ReadingRecorder::ended, nullptr, nullptr);
    finish(End::Asked);
}

namespace {

/// Lines end as the platform's text files' do.
#ifdef Q_OS_WIN
constexpr char LineEnd[] = "\r\n";
#else
constexpr char LineEnd[] = "\n";
#endif

} // namespace

std::optional<QString> ReadingRecorder::start(const QString &path)
{
    finish(End::Asked);
    // A pipe nobody reads is refused at once instead of holding the window.
    // The rows are gathered here and written together, each write checked
    // whole: a buffer of the file's own would hide why it failed.
    if (const std::optional<QString> failure =
            FileWriter::openStream(m_file, path, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return failure;
    m_path = path;
    m_columns = Columns::None;
    m_rows = 0;
    m_keptRows = 0;
    m_keptEnd = 0;
    m_pending.clear();
    m_rowEnds.clear();
    m_flushTimer.start();
    return std::nullopt;
}

void ReadingRecorder::takeGraph(const GraphReading &reading)
{
    // Every reading of every loop passes here: a row is only made for a
    // recording.
    if (!isRecording())
        return;
    write(Columns::Graph, ReadingCsv::graphRow(reading));
}

void ReadingRecorder::takeLive(const LiveReading &reading)
{
    if (!isRecording())
        return;
    write(Columns::Live, ReadingCsv::liveRow(QDateTime::currentDateTimeUtc(), reading));
}

void ReadingRecorder::write(Columns columns, const QString &row)
{
    if (!isRecording())
        return;
    if (m_columns == Columns::None) {
        m_columns = columns;
        const QString header = columns == Columns::Graph ? ReadingCsv::graphHeader() : ReadingCsv::liveHeader();
        m_pending += header.toLatin1() + LineEnd;
    } else if (m_columns != columns) {
        finish(End::OtherReadings);
        return;
    }
    m_pending += row.toLatin1() + LineEnd;
    ++m_rows;
    m_rowEnds.append(m_keptEnd + m_pending.size());
    // A fast run between two ticks of the timer is not held in memory whole.
    if (m_pending.size() >= PendingLimit)
        flush();
}

void ReadingRecorder::flush()
{
    if (m_pending.isEmpty())
        return;
    if (const std::optional<QString> failure = FileWriter::writeAll(m_file, m_pending)) {
        finish(End::WriteFailed, *failure);
        return;
    }
    m_keptEnd += m_pending.size();
    m_keptRows = m_rows;
    m_pending.clear();
    m_rowEnds.clear();
}

void ReadingRecorder::keepWholeRows()
{
    // A device or a pipe keeps what it took, there is nothing to cut; the
    // rows it is known to have are those of the writes that succeeded.
    if (FileWriter::isSpecialFile(m_path) || !QFileInfo(m_path).isFile()) {
        m_rows = m_keptRows;
        return;
    }
    const qint64 size = QFileInfo(m_path).size();
    qint64 rows = m_keptRows;
    qint64 end = m_keptEnd;
    for (const qint64 rowEnd : std::as_const(m_rowEnds)) {
        if (rowEnd > size)
            break;
        ++rows;
        end = rowEnd;
    }
    m_rows = rows;
    if (rows == 0) {
        // A header, or part of one, is no recording.
        QFile::remove(m_path);
        return;
    }
    // A row the failure cut short would read as a wrong value.
    if (size > end)
        QFile::resize(m_path, end);
}

void ReadingRecorder::finish(End end, const QString &error)
{
    if (!isRecording())
        return;
    m_flushTimer.stop();
    QString failure = error;
    if (failure.isEmpty() && !m_pending.isEmpty())
        failure = FileWriter::writeAll(m_file, m_pending).value_or(QString());
    // A disk that takes the rows into its cache may still refuse them for
    // room when they are due to reach it.
    if (failure.isEmpty())
        failure = FileWriter::syncToDisk(m_file).value_or(QString());
    m_file.close();
    if (failure.isEmpty() && m_file.error() != QFileDevice::NoError)
        failure = m_file.errorString();
    if (failure.isEmpty()) {
        m_keptEnd += m_pending.size();
        m_keptRows = m_rows;
        m_rowEnds.clear();
    } else {
        keepWholeRows();
    }
    m_pending.clear();
    emit ended(failure.isEmpty() ? end : End::WriteFailed, m_path, m_rows, failure);
}
