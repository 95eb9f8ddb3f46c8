// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReadingRecorder.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

class FileDialogs;
class QAction;
struct Session;

/// File, "&Record Readings...": asks for a CSV file and records the running
/// page's readings into it until chosen again; ticked while it records.
class ReadingRecording : public QObject
{
    Q_OBJECT

public:
    using DialogsSource = std::function<FileDialogs &()>;

    static inline const QString FileFilter = QStringLiteral("CSV file (*.csv);;All files (*)");

    ReadingRecording(Session &session, QAction &action, DialogsSource dialogs, QObject *parent = nullptr);

    /// Starts a recording once a file is chosen, or ends the one running.
    QCoro::Task<> RecordReadingsClick();
    ReadingRecorder &recorder() { return m_recorder; }

    /// "readings-20261215-140307.csv" in the folder last recorded into.
    QString suggestedPath() const;
    /// What the status bar says once a recording ends; empty for a write
    /// failure, which gets a message of its own.
    static QString endText(ReadingRecorder::End end, const QString &path, qint64 rows);

private:
    QCoro::Task<> tellWriteFailure(QString path, QString error);

    Session &m_session;
    QAction &m_action;
    DialogsSource m_dialogs;
    ReadingRecorder m_recorder;
    QString m_folder;
};
