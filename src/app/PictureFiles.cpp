// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureFiles.h"

#include "FileDialogs.h"
#include "PromptService.h"
#include "StartFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

// Asks where to save a picture, writes it as PNG and shows a message when the write fails. The
// start folder is the Pictures location until a path is chosen, then that path's folder. The
// dialogs are fetched through a callable at each save.
PictureFiles::PictureFiles(PromptService &prompts, DialogsSource dialogs)
    : m_prompts(prompts)
    , m_dialogs(std::move(dialogs))
    , m_folder(startFolder(QStandardPaths::PicturesLocation))
{
}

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
    // Remembered before the write, so even a failed save moves the next dialog to this folder.
    m_folder = QFileInfo(*path).absolutePath();
    QImageWriter writer(*path, "png");
    if (!writer.write(picture))
        co_await m_prompts.message(QStringLiteral("The picture could not be saved to %1 (%2).")
                                       .arg(QDir::toNativeSeparators(*path), writer.errorString()),
                                   QStringLiteral("File Error"));
}
