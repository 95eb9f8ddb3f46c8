// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class PromptService;

/// Help, "&User Guide": the HTML guide installed with the program, opened in
/// the desktop's browser. A build tree keeps it beside the program, an
/// installation in its data folder; both are found from the program's folder.
class UserGuide
{
public:
    /// Hands a URL to the desktop; false when nothing could open it.
    using Opener = std::function<bool(const QUrl &)>;

    /// The places looked in, in order.
    static QStringList candidates(const QString &programDirectory);
    /// The guide's first page; empty when none is installed.
    static QString locate(const QString &programDirectory);

    /// Opens the guide, or says in a message why it could not. Every
    /// argument is held by the coroutine itself, so nothing it needs can go
    /// while a message is shown.
    static QCoro::Task<> open(PromptService &prompts, QString programDirectory, Opener opener);
    /// The desktop's own opener.
    static bool openOnDesktop(const QUrl &url);

    static QString missingText(const QString &looked);
    static QString notOpenedText(const QString &file);
};
