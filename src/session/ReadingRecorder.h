// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

struct GraphReading;
struct LiveReading;
struct Session;

/// A recording of the readings the running page receives, into a CSV file:
/// a graph run's passes or the live polls' readings, whichever comes first
/// sets the columns (ReadingCsv). Rows go to the disk once a second and at
/// the end; a port that goes away ends the recording with every row kept.
class ReadingRecorder : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds FlushInterval{1000};
    /// Rows gathered beyond this many bytes go to the file at once.
    static constexpr qsizetype PendingLimit = 64 * 1024;

    /// Why a recording ended.
    enum class End {
        Asked,         ///< the user stopped it, or the window closed
        Disconnected,  ///< the sensor's port went away
        OtherReadings, ///< readings with other columns came (another page)
        WriteFailed,   ///< the file could not be written
    };

    explicit ReadingRecorder(Session &session, QObject *parent = nullptr);
    ~ReadingRecorder() override;

    /// Starts a recording into path, replacing the file; a reason when the
    /// file cannot be opened. A recording already running ends first.
    std::optional<QString> start(const QString &path);
    /// Ends the recording with every row written; nothing when none runs.
    void stop() { finish(End::Asked); }

    bool isRecording() const { return m_file.isOpen(); }
    QString path() const { return m_path; }
    /// The readings written so far in this recording.
    qint64 rows() const { return m_rows; }

signals:
    /// A recording ended; it holds rows readings, error says why a write
    /// failed.
    void ended(ReadingRecorder::End end, const QString &path, qint64 rows, const QString &error);

private:
    enum class Columns { None, Graph, Live };

    void takeGraph(const GraphReading &reading);
    void takeLive(const LiveReading &reading);
    void write(Columns columns, const QString &row);
    void flush();
    void finish(End end, const QString &error = {});
    /// After a failed write, cuts the file back to the whole rows that
    /// reached it, or removes it when none did; m_rows becomes the number
    /// of rows kept.
    void keepWholeRows();

    Session &m_session;
    QFile m_file;
    /// A device or a pipe is opened by its handle, which keeps no name.
    QString m_path;
    QTimer m_flushTimer;
    Columns m_columns = Columns::None;
    qint64 m_rows = 0;
    /// Rows known to be in the file, those up to the last write that
    /// succeeded, and where the last of them ends; the file offsets where
    /// each pending row ends.
    qint64 m_keptRows = 0;
    qint64 m_keptEnd = 0;
    QList<qint64> m_rowEnds;
    /// Rows written since the last write to the file.
    QByteArray m_pending;
};
