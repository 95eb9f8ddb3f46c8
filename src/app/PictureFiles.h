// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QImage>
#include <QString>

#include <functional>

class FileDialogs;
class PromptService;

/// "Save Picture..." on the painted controls: a PNG file where the user
/// chooses, in the folder saved into last.
class PictureFiles
{
public:
    using DialogsSource = std::function<FileDialogs &()>;

    PictureFiles(PromptService &prompts, DialogsSource dialogs);

    QCoro::Task<> savePicture(QImage picture, QString name);

private:
    PromptService &m_prompts;
    DialogsSource m_dialogs;
    QString m_folder;
};
