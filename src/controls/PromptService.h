// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

/// Every modal message of the application goes through here, so tests can
/// answer the messages and read their text and title.
class PromptService
{
public:
    enum class Buttons { Ok, OkCancel };
    enum class Answer { Ok, Cancel };

    struct Prompt {
        QString text;
        QString title;
        Buttons buttons = Buttons::Ok;
    };

    /// Answers prompts instead of showing a dialog (tests).
    using Responder = std::function<Answer(const Prompt &)>;

    explicit PromptService(QWidget *parent = nullptr) : m_parent(parent) {}

    void setParentWidget(QWidget *parent) { m_parent = parent; }
    void setResponder(Responder responder) { m_responder = std::move(responder); }

    /// A modal message box titled title with an OK button (or OK and Cancel).
    Answer message(const QString &text, const QString &title, Buttons buttons = Buttons::Ok);
    /// An error that escaped a handler, shown as the platform's error report.
    void errorReport(const QString &text);

    /// Every prompt shown so far, oldest first.
    const QList<Prompt> &history() const { return m_history; }
    void clearHistory() { m_history.clear(); }

private:
    QWidget *m_parent = nullptr;
    Responder m_responder;
    QList<Prompt> m_history;
};
