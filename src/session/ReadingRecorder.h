// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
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
    QString path() const { return m_file.fileName(); }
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

    Session &m_session;
    QFile m_file;
    QTimer m_flushTimer;
    Columns m_columns = Columns::None;
    qint64 m_rows = 0;
    bool m_unflushed = false;
};
