// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordStore.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class ActionRecorder;
class FileDialogs;
class PromptService;

/// What the window tells and asks about its records. A record that cannot
/// be kept is an error report; a records file that was not a database and
/// was kept aside is a warning that names where it went. At the window's
/// exit the store is closed, and the records it could not keep (a read-only
/// folder, a full disk) are not dropped without a word: the user saves them
/// to a file of their choosing, in the form of records --json, which
/// "verrolink-cli records import FILE" loads later, or discards them.
class RecordsPrompts : public QObject
{
    Q_OBJECT

public:
    using DialogsSource = std::function<FileDialogs &()>;

    RecordsPrompts(ActionRecorder &recorder, PromptService &prompts, DialogsSource dialogs, QObject *parent = nullptr);

    /// The window's exit: every record written that can be, the rest saved
    /// or discarded as the user says. Nothing to do when no record was made.
    QCoro::Task<> closeRecords();

    static QString questionText(const RecordStore::Unkept &unkept, const QString &where);
    /// "records-20270101-120000.json" in folder.
    static QString suggestedPath(const QString &folder, const QDateTime &now);

private:
    QCoro::Task<> tellKeptAside(QString message);
    /// Asks until the records are saved or discarded.
    QCoro::Task<> settle(RecordStore::Unkept unkept, QString where);
    /// True once the records are in a file the user chose.
    QCoro::Task<bool> save(QList<ActionRecord> records, QString where);

    ActionRecorder &m_recorder;
    PromptService &m_prompts;
    DialogsSource m_dialogs;
};
