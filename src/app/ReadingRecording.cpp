// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingRecording.h"

#include "FileDialogs.h"
#include "HandlerGuard.h"
#include "NumberFormat.h"
#include "PromptService.h"
#include "Session.h"
#include "SessionModel.h"
#include "StartFolder.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

// Makes one menu action start and stop the recording of readings into a CSV file. A click runs
// RecordReadingsClick, which stops a running recorder or asks for a file and starts one. However a
// recording ends, the recorder's ended signal clears the tick and leads to the report, so the
// click handler reports no end itself. The tick follows the recorder's state, and m_folder carries
// the last chosen folder over to the next suggestion.
ReadingRecording::ReadingRecording(Session &session, QAction &action, DialogsSource dialogs, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_action(action)
    , m_dialogs(std::move(dialogs))
    , m_recorder(session)
    , m_folder(startFolder(QStandardPaths::DocumentsLocation))
{
    // The tick shows whether a recording runs, whatever the click did.
    connect(&m_action, &QAction::triggered, this, [this] {
        // A checkable action has already flipped its tick when triggered arrives. Setting it back
        // first means that a cancelled dialog or a failed start leaves no tick behind.
        m_action.setChecked(m_recorder.isRecording());
        runGuarded(m_session.prompts, RecordReadingsClick());
    });
    connect(&m_recorder, &ReadingRecorder::ended, this,
            [this](ReadingRecorder::End end, const QString &path, qint64 rows, const QString &error) {
                m_action.setChecked(false);
                if (end == ReadingRecorder::End::WriteFailed) {
                    // "Recording readings to" would stay behind the message.
                    m_session.model.setStatusMessage(endText(end, path, rows));
                    // Write failures go to a message that waits for the user, so the coroutine is
                    // started here and the signal handler returns at once.
                    runGuarded(m_session.prompts, tellWriteFailure(path, error));
                    return;
                }
                // The reconnection's own message says more than this one.
                if (end != ReadingRecorder::End::Disconnected)
                    m_session.model.setStatusMessage(endText(end, path, rows));
            });
}

QString ReadingRecording::suggestedPath() const
{
    // In the pattern MM is the month and mm the minute, so the case matters. Names go down to the
    // second and sort by time.
    return QDir(m_folder).filePath(
        QStringLiteral("readings-%1.csv").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

QString ReadingRecording::endText(ReadingRecorder::End end, const QString &path, qint64 rows)
{
    // The folder is dropped to keep the status text short: /data/run/a.csv becomes a.csv.
    const QString name = QFileInfo(path).fileName();
    const QString readings = NumberFormat::counted(rows, u"reading", u"readings");
    switch (end) {
    case ReadingRecorder::End::Asked:
        return QStringLiteral("Recording stopped: %1 in %2").arg(readings, name);
    case ReadingRecorder::End::Disconnected:
        return QStringLiteral("Recording stopped, the sensor went away: %1 in %2").arg(readings, name);
    case ReadingRecorder::End::OtherReadings:
        return QStringLiteral("Recording stopped, this page's readings have other columns: %1 in %2")
            .arg(readings, name);
    case ReadingRecorder::End::WriteFailed:
        return QStringLiteral("Recording stopped, the file could not be written: %1 in %2")
            .arg(readings, name);
    }
    // Reached only by a value outside the cases. The switch has no default, so a compiler can warn
    // when a new End has no text.
    return {};
}

QCoro::Task<> ReadingRecording::RecordReadingsClick()
{
    if (m_recorder.isRecording()) {
        // Nothing is reported here: the handler of ended clears the tick and shows the text for
        // End::Asked.
        m_recorder.stop();
        co_return;
    }
    FileDialogs::Request request;
    request.title = QStringLiteral("Record Readings");
    // Splitting at ";;" gives the two entries "CSV file (*.csv)" and "All files (*)".
    request.filters = FileFilter.split(QStringLiteral(";;"));
    request.defaultSuffix = QStringLiteral("csv");
    request.start = suggestedPath();
    const std::optional<QString> path = co_await m_dialogs().askSaveFileName(request);
    // Chosen again while the dialog was open: that click decided.
    if (!path || m_recorder.isRecording())
        co_return;
    // Remembered before the start is tried, so even a file that fails to open moves the next
    // suggestion to its folder.
    m_folder = QFileInfo(*path).absolutePath();
    // A returned text is the reason for the failure; an empty optional means the recording runs.
    if (const std::optional<QString> failure = m_recorder.start(*path)) {
        co_await m_session.prompts.message(
            QStringLiteral("The file %1 could not be opened for the recording (%2).")
                .arg(QDir::toNativeSeparators(*path), *failure),
            QStringLiteral("File Error"));
        co_return;
    }
    m_action.setChecked(true);
    m_session.model.setStatusMessage(QStringLiteral("Recording readings to %1").arg(QFileInfo(*path).fileName()));
}

// Both strings are taken by value: the coroutine still needs them after the signal that delivered
// them has returned.
QCoro::Task<> ReadingRecording::tellWriteFailure(QString path, QString error)
{
    // The recorder removes a file that no whole reading reached.
    const QString kept = QFileInfo::exists(path)
        ? QStringLiteral("every reading before is kept in the file.")
        : QStringLiteral("no reading reached the file, so none is left there.");
    co_await m_session.prompts.message(
        QStringLiteral("The recording %1 could not be written (%2). Recording has stopped; %3")
            .arg(QDir::toNativeSeparators(path), error, kept),
        QStringLiteral("File Error"));
}
