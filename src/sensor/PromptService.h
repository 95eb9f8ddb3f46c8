// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// Every modal message of the application goes through here, so tests can
/// answer the messages and read their text and title. The layers below the
/// windows know only this interface; the application supplies the dialogs.
class PromptService
{
public:
    enum class Buttons { Ok, OkCancel };
    enum class Answer { Ok, Cancel };

    struct Prompt {
        QString text;
        QString title;
        Buttons buttons = Buttons::Ok;
        /// The entries offered by a choice; empty for a message.
        QStringList choices;
    };

    /// Answers prompts instead of showing a dialog (tests).
    using Responder = std::function<Answer(const Prompt &)>;
    /// Picks an entry of a choice instead of showing a dialog (tests);
    /// nothing means Cancel.
    using ChoiceResponder = std::function<std::optional<int>(const Prompt &)>;

    PromptService() = default;
    virtual ~PromptService() = default;
    PromptService(const PromptService &) = delete;
    PromptService &operator=(const PromptService &) = delete;

    void setResponder(Responder responder) { m_responder = std::move(responder); }
    void setChoiceResponder(ChoiceResponder responder) { m_choiceResponder = std::move(responder); }

    /// A modal message box titled title with an OK button (or OK and Cancel).
    Answer message(const QString &text, const QString &title, Buttons buttons = Buttons::Ok);
    /// An error that escaped a handler, shown as the platform's error report.
    void errorReport(const QString &text);
    /// A modal list to pick one entry from, with OK and Cancel; the index of
    /// the entry, nothing when cancelled. Without a choice responder, an OK
    /// from the message responder picks the first entry.
    std::optional<int> choose(const QString &text, const QString &title, const QStringList &choices);

    /// Every prompt shown so far, oldest first.
    const QList<Prompt> &history() const { return m_history; }
    void clearHistory() { m_history.clear(); }

protected:
    /// Shows a message for real and waits for the answer.
    virtual Answer showMessage(const Prompt &prompt) = 0;
    /// Shows the platform's error report for real.
    virtual void showErrorReport(const Prompt &prompt) = 0;
    /// Shows a choice for real.
    virtual std::optional<int> showChoice(const Prompt &prompt) = 0;
    /// The title of an error report: the application's name.
    virtual QString errorReportTitle() const;

private:
    Responder m_responder;
    ChoiceResponder m_choiceResponder;
    QList<Prompt> m_history;
};

/// Prompts with nobody to show them to: every message is answered OK, every
/// choice cancelled. For programs without windows and for tests.
class SilentPrompts : public PromptService
{
protected:
    Answer showMessage(const Prompt &) override { return Answer::Ok; }
    void showErrorReport(const Prompt &) override {}
    std::optional<int> showChoice(const Prompt &) override { return std::nullopt; }
};
