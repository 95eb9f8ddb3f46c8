// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppSettings.h"
#include "FakePort.h"
#include "IniFile.h"
#include "TFrmMain.h"

#include <gtest/gtest.h>

#include <memory>

/// A real main window on private settings files and a fake port; every
/// prompt is answered with OK and kept in the window's prompt history.
class MainWindowFixture : public ::testing::Test
{
protected:
    static inline const QByteArray Defaults = "CsvCount=500\nConfigOffset=0\nConfigLen=54\nCalFac=1.0\n";

    /// Builds the window on user settings text and, when word is given, an
    /// installation whose advanced-mode word it is.
    void makeWindow(const QByteArray &userText, const QString &word = {})
    {
        m_user = std::make_unique<IniFile>(userText);
        m_installation = std::make_unique<IniFile>();
        if (!word.isEmpty()) {
            QSettings target(m_installation->path(), QSettings::IniFormat);
            AppSettings::writeAdvancedWord(target, word, 20);
        }
        m_window = std::make_unique<TFrmMain>();
        m_window->setSettings(std::make_unique<AppSettings>(m_user->open(), m_installation->open()));
        m_window->prompts().setResponder(
            [](const PromptService::Prompt &) { return PromptService::Answer::Ok; });
    }

    bool create(QSet<int> existing = {3}, QSet<int> busy = {})
    {
        return m_window->FormCreate(std::make_unique<FakePort>(std::move(existing), std::move(busy)));
    }

    TFrmMain &window() { return *m_window; }
    const IniFile &userFile() const { return *m_user; }

    std::unique_ptr<IniFile> m_user;
    std::unique_ptr<IniFile> m_installation;
    std::unique_ptr<TFrmMain> m_window;
};
