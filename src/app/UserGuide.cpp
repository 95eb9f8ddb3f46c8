// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserGuide.h"

#include "PromptService.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {

const QString IndexFile = QStringLiteral("index.html");

} // namespace

QStringList UserGuide::candidates(const QString &programDirectory)
{
    const QDir program(programDirectory);
    // The installed place is relative to the program, so a package unpacked
    // under any prefix finds its own guide.
    return {QDir::cleanPath(program.filePath(QStringLiteral("guide/") + IndexFile)),
            QDir::cleanPath(program.filePath(QStringLiteral(VERROLINK_GUIDE_FROM_BINDIR "/") + IndexFile))};
}

QString UserGuide::locate(const QString &programDirectory)
{
    for (const QString &candidate : candidates(programDirectory)) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

QCoro::Task<> UserGuide::open(PromptService &prompts, QString programDirectory, Opener opener)
{
    const QString file = locate(programDirectory);
    if (file.isEmpty()) {
        // The installed place is the one a user can do something about.
        co_await prompts.message(missingText(candidates(programDirectory).constLast()), QStringLiteral("Information"));
        co_return;
    }
    if (!opener(QUrl::fromLocalFile(file)))
        co_await prompts.message(notOpenedText(file), QStringLiteral("Information"));
}

bool UserGuide::openOnDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

QString UserGuide::missingText(const QString &looked)
{
    return QStringLiteral("The user guide is not installed: %1 was not found.").arg(QDir::toNativeSeparators(looked));
}

QString UserGuide::notOpenedText(const QString &file)
{
    return QStringLiteral("No application opened the user guide %1. Open it in a web browser.")
        .arg(QDir::toNativeSeparators(file));
}
