// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StopToken.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// Every modal message of the application goes through here, so tests can
/// answer the messages and read their text and title. The layers below the
/// windows know only this interface; the application supplies the dialogs.
///
/// A message is awaited: the box opens and the asker goes on when it is
/// answered, while the application's event loop runs as usual. An asker
/// that is cancelled meanwhile gets Cancel (or no choice) and the box goes.
class PromptService
{
public:
    /// SaveDiscard asks what becomes of something that would be lost:
    /// Save (the default) or Discard, with nothing to back out to.
    enum class Buttons { Ok, OkCancel, SaveDiscard };
    enum class Answer { Ok, Cancel, Save, Discard };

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
    /// Closes a shown dialog early; it then reports nothing.
    using Dismiss = std::function<void()>;

    PromptService() = default;
    virtual ~PromptService() = default;
    PromptService(const PromptService &) = delete;
    PromptService &operator=(const PromptService &) = delete;

    void setResponder(Responder responder) { m_responder = std::move(responder); }
    void setChoiceResponder(ChoiceResponder responder) { m_choiceResponder = std::move(responder); }

    /// A modal message box titled title with an OK button (or OK and Cancel).
    QCoro::Task<Answer> message(QString text, QString title, Buttons buttons = Buttons::Ok, StopToken stop = {});
    /// An error that escaped a handler, shown as the platform's error report.
    /// The handler has ended by then; nothing waits for the report.
    void errorReport(const QString &text);
    /// The same, awaited until the user has closed it (the application
    /// ends after it).
    QCoro::Task<> errorReportShown(QString text);
    /// A modal list to pick one entry from, with OK and Cancel; the index of
    /// the entry, nothing when cancelled. Without a choice responder, an OK
    /// from the message responder picks the first entry.
    QCoro::Task<std::optional<int>> choose(QString text, QString title, QStringList choices, StopToken stop = {});

    /// Every prompt shown so far, oldest first.
    const QList<Prompt> &history() const { return m_history; }
    void clearHistory() { m_history.clear(); }

protected:
    /// Shows a message for real; answered is called once with the answer.
    virtual Dismiss openMessage(const Prompt &prompt, std::function<void(Answer)> answered) = 0;
    /// Shows the platform's error report for real; closed is called once it
    /// has been closed, when given.
    virtual void openErrorReport(const Prompt &prompt, std::function<void()> closed) = 0;
    /// Shows a choice for real; chosen is called once.
    virtual Dismiss openChoice(const Prompt &prompt, std::function<void(std::optional<int>)> chosen) = 0;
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
    Dismiss openMessage(const Prompt &, std::function<void(Answer)> answered) override
    {
        answered(Answer::Ok);
        return {};
    }
    void openErrorReport(const Prompt &, std::function<void()> closed) override
    {
        if (closed)
            closed();
    }
    Dismiss openChoice(const Prompt &, std::function<void(std::optional<int>)> chosen) override
    {
        chosen(std::nullopt);
        return {};
    }
};
