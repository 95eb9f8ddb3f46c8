// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class ActionRecorder;
class FileDialogs;
class QAction;
class QImage;
class QLabel;
class QWidget;
class RecordsPrompts;
class SensorSession;

/// The window's records: every action its session reports is kept, the
/// records still waiting for a line's server are counted in the status bar,
/// what cannot be kept is told (and asked about at the exit), and File,
/// Sensor History shows the connected sensor's records.
class RecordsStatus : public QObject
{
    Q_OBJECT

public:
    /// Records waiting this long are shown in the status bar.
    static constexpr std::chrono::milliseconds RecordsWaitingDelay{1000};

    /// label is the status bar's panel for the records waiting; dialogs
    /// chooses where records that could not be kept are saved.
    RecordsStatus(SensorSession &session, QLabel &label, QAction &sensorHistory,
                  std::function<FileDialogs &()> dialogs, QWidget &window);
    ~RecordsStatus() override;

    ActionRecorder &recorder() const { return *m_recorder; }
    /// The window's exit: the records written, those that cannot be saved or
    /// discarded as the user says.
    QCoro::Task<> closeRecords();
    /// File, Sensor History: the connected sensor's records, and the
    /// statistics of them all, whose charts saver saves.
    void SensorHistoryClick();
    void setPictureSaver(std::function<void(const QImage &, const QString &)> saver) { m_savePicture = std::move(saver); }

private:
    void showWaiting(int count);

    SensorSession &m_session;
    QLabel &m_label;
    QWidget &m_window;
    ActionRecorder *m_recorder = nullptr;
    RecordsPrompts *m_prompts = nullptr;
    std::function<void(const QImage &, const QString &)> m_savePicture;
    /// A record is on the disk within milliseconds: only records still
    /// waiting after this long are shown, so the status bar does not flicker
    /// at every record.
    QTimer m_delay;
    int m_count = 0;
};
