// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingRecorder.h"

#include "ReadingCsv.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"

#include <QDateTime>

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

std::optional<QString> ReadingRecorder::start(const QString &path)
{
    // Must precede setFileName(), because finish() reports the ended recording under the file name
    // still set.
    finish(End::Asked);
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return m_file.errorString();
    m_columns = Columns::None;
    m_rows = 0;
    m_unflushed = false;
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
    // The header waits for the first row, which decides its columns, so a recording without
    // readings leaves an empty file.
    if (m_columns == Columns::None) {
        m_columns = columns;
        const QString header = columns == Columns::Graph ? ReadingCsv::graphHeader() : ReadingCsv::liveHeader();
        if (m_file.write(header.toLatin1() + '\n') < 0) {
            finish(End::WriteFailed, m_file.errorString());
            return;
        }
    } else if (m_columns != columns) {
        // The row that does not fit is dropped and not counted.
        finish(End::OtherReadings);
        return;
    }
    if (m_file.write(row.toLatin1() + '\n') < 0) {
        finish(End::WriteFailed, m_file.errorString());
        return;
    }
    // Counts rows handed to the buffered file; the disk may still refuse them at a later flush.
    ++m_rows;
    m_unflushed = true;
}

void ReadingRecorder::flush()
{
    if (!m_unflushed)
        return;
    m_unflushed = false;
    if (!m_file.flush())
        finish(End::WriteFailed, m_file.errorString());
}

void ReadingRecorder::finish(End end, const QString &error)
{
    if (!isRecording())
        return;
    m_flushTimer.stop();
    QString failure = error;
    // An error passed in is kept as the reason and skips this flush. A failure found here or on
    // closing turns even an Asked end into WriteFailed.
    if (failure.isEmpty() && !m_file.flush())
        failure = m_file.errorString();
    m_file.close();
    if (failure.isEmpty() && m_file.error() != QFileDevice::NoError)
        failure = m_file.errorString();
    // Emitted after the file is closed, so isRecording() is already false for the receivers and
    // one of them may start a new recording.
    emit ended(failure.isEmpty() ? end : End::WriteFailed, m_file.fileName(), m_rows, failure);
}
