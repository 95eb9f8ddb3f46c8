// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordsPrompts.h"

#include "ActionRecorder.h"
#include "FileDialogs.h"
#include "HandlerGuard.h"
#include "NumberFormat.h"
#include "PromptService.h"
#include "RecordJson.h"
#include "RecordsError.h"
#include "StartFolder.h"

#include <QDir>

// Tells the user about records that could not be kept and, at the exit, lets them rescue what is
// left. Two signals of the recorder are shown as they arrive, one as an error report and one as a
// warning. At the exit closeRecords closes the store and hands the records it gives back to
// settle, which goes round between the question and save until they are in a file or discarded.
// The records are passed on by value, so they outlast each wait for an answer.
RecordsPrompts::RecordsPrompts(ActionRecorder &recorder, PromptService &prompts, DialogsSource dialogs, QObject *parent)
    : QObject(parent)
    , m_recorder(recorder)
    , m_prompts(prompts)
    , m_dialogs(std::move(dialogs))
{
    // A record that could not be kept is never dropped without a word.
    connect(&recorder, &ActionRecorder::failed, this, [this](const QString &message) { m_prompts.errorReport(message); });
    connect(&recorder, &ActionRecorder::keptAside, this,
            [this](const QString &message) { runGuarded(m_prompts, tellKeptAside(message)); });
}

// Takes the text by value, as the signal's reference may be gone while the message is still open.
QCoro::Task<> RecordsPrompts::tellKeptAside(QString message)
{
    co_await m_prompts.message(message, QStringLiteral("Warning"));
}

QCoro::Task<> RecordsPrompts::closeRecords()
{
    // Null means that no store was opened, so there is nothing to close and nothing to ask.
    RecordStore *store = m_recorder.openedStore();
    if (!store)
        co_return;
    const QString where = QDir::toNativeSeparators(store->config().localPath);
    RecordStore::Unkept unkept = store->close();
    // With no record left over the exit goes on without a question.
    if (!unkept.records.isEmpty())
        co_await settle(std::move(unkept), where);
}

QString RecordsPrompts::questionText(const RecordStore::Unkept &unkept, const QString &where)
{
    const qsizetype count = unkept.records.size();
    const bool one = count == 1;
    // One call of arg fills all five places in a single pass, so a "%1" inside the path or the
    // problem text stays as it is. %4 stands twice and gets the same word: "it" for one record,
    // "them" for two.
    return QStringLiteral("%1 could not be kept in %2 and would be lost.\n\n%3\n\n"
                          "Save %4 to a file? \"verrolink-cli records import FILE\" adds %4 to the records later. "
                          "Discarded, %5 lost.")
        .arg(NumberFormat::counted(count, u"record", u"records"), where, unkept.problem,
             one ? QStringLiteral("it") : QStringLiteral("them"),
             one ? QStringLiteral("it is") : QStringLiteral("they are"));
}

QString RecordsPrompts::suggestedPath(const QString &folder, const QDateTime &now)
{
    return QDir(folder).filePath(
        QStringLiteral("records-%1.json").arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

QCoro::Task<> RecordsPrompts::settle(RecordStore::Unkept unkept, QString where)
{
    // Built once, since the records do not change from one round to the next.
    const QString question = questionText(unkept, where);
    for (;;) {
        const PromptService::Answer answer =
            co_await m_prompts.message(question, QStringLiteral("Warning"), PromptService::Buttons::SaveDiscard);
        // Discard is the only answer that gives the records up; any other goes on to save.
        if (answer == PromptService::Answer::Discard) {
            RecordStore::tellConsole(QStringLiteral("%1 that could not be kept in %2 %3 discarded at exit: %4")
                                         .arg(NumberFormat::counted(unkept.records.size(), u"record", u"records"),
                                              where,
                                              unkept.records.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"),
                                              unkept.problem));
            co_return;
        }
        // False means a cancelled dialog or a failed write, and the question comes again with the
        // records still held here.
        if (co_await save(unkept.records, where))
            co_return;
    }
}

QCoro::Task<bool> RecordsPrompts::save(QList<ActionRecord> records, QString where)
{
    FileDialogs::Request request;
    request.title = QStringLiteral("Save Records");
    request.filters = {QStringLiteral("Records (*.json)")};
    request.defaultSuffix = QStringLiteral("json");
    request.start = suggestedPath(startFolder(QStandardPaths::DocumentsLocation), QDateTime::currentDateTime());
    const std::optional<QString> path = co_await m_dialogs().askSaveFileName(request);
    // Cancelling the dialog discards nothing: settle asks again.
    if (!path)
        co_return false;
    // Carries the error text out of the handler, because C++ allows no co_await inside a catch
    // block.
    std::optional<QString> failure;
    try {
        RecordJson::save(*path, records);
    } catch (const RecordsError &e) {
        failure = e.message();
    }
    if (failure) {
        co_await m_prompts.message(
            QStringLiteral("The records could not be saved: %1.\n\nChoose another place, or discard them.").arg(*failure),
            QStringLiteral("File Error"));
        co_return false;
    }
    // The console line names the chosen file, the one place these records are now known to be.
    RecordStore::tellConsole(QStringLiteral("%1 that could not be kept in %2 %3 saved in %4")
                                 .arg(NumberFormat::counted(records.size(), u"record", u"records"), where,
                                      records.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                                      QDir::toNativeSeparators(*path)));
    co_return true;
}
