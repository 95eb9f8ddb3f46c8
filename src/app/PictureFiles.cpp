// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureFiles.h"

#include "FileDialogs.h"
#include "PromptService.h"
#include "StartFolder.h"
#include "WindowCapture.h"

#include <QDir>
#include <QFileInfo>

// Asks where to save a picture, writes it as PNG and reports a failure in a message. m_folder
// starts at the pictures location and carries the last chosen folder to the next save.
PictureFiles::PictureFiles(PromptService &prompts, DialogsSource dialogs)
    : m_prompts(prompts)
    , m_dialogs(std::move(dialogs))
    , m_folder(startFolder(QStandardPaths::PicturesLocation))
{
}

// Takes its arguments by value because it is suspended while the dialog is open; this object must
// outlive that wait.
QCoro::Task<> PictureFiles::savePicture(QImage picture, QString name)
{
    FileDialogs::Request request;
    request.title = QStringLiteral("Save Picture");
    request.filters = {QStringLiteral("PNG image (*.png)")};
    request.defaultSuffix = QStringLiteral("png");
    request.start = QDir(m_folder).filePath(name);
    const std::optional<QString> path = co_await m_dialogs().askSaveFileName(request);
    if (!path)
        co_return;
    // Remembered before writing, so the folder is kept even if the save fails.
    m_folder = QFileInfo(*path).absolutePath();
    if (const std::optional<QString> failure = WindowCapture::saveImage(picture, *path, "png"))
        co_await m_prompts.message(QStringLiteral("The picture could not be saved to %1 (%2).")
                                       .arg(QDir::toNativeSeparators(*path), *failure),
                                   QStringLiteral("File Error"));
}
