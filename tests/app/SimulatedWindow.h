// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppSettings.h"
#include "IniFile.h"
#include "SimulatedPort.h"
#include "TFrmMain.h"

#include <QAction>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

/// A real main window on private settings, talking to the in-process
/// simulated sensor. Prompts are answered with OK (or by onPrompt) and kept
/// in the window's prompt history.
class SimulatedWindow : public ::testing::Test
{
protected:
    // Each line ends in a newline, so a test can put further lines in front of this text and pass
    // the sum to makeWindow.
    static inline const QByteArray Defaults = "CsvCount=500\nConfigOffset=0\nConfigLen=54\nCalFac=1.0\n";

    // The settings and the prompt responder are in place before FormCreate, so a prompt raised
    // while the form is created is already answered. A failed assertion here leaves this helper
    // but not the calling test.
    void makeWindow(const QByteArray &userText = Defaults)
    {
        m_user = std::make_unique<IniFile>(userText);
        m_installation = std::make_unique<IniFile>();
        m_window = std::make_unique<TFrmMain>();
        m_window->setSettings(std::make_unique<AppSettings>(m_user->open(), m_installation->open()));
        // onPrompt is looked up at each prompt, so a test may set or replace it after the window
        // is made. It can watch or act, but the answer stays OK.
        m_window->prompts().setResponder([this](const PromptService::Prompt &prompt) {
            if (onPrompt)
                onPrompt(prompt);
            return PromptService::Answer::Ok;
        });
        auto port = std::make_unique<SimulatedPort>();
        port->setTiming(SimulatedPort::Timing::Instant);
        // The window takes ownership of the port below; this plain pointer is kept so that the
        // test can still reach it.
        m_port = port.get();
        ASSERT_TRUE(m_window->FormCreate(std::move(port)));
    }

    /// The splash window's last tick.
    void startUp() { m_window->finishStartup(); }

    // These accessors dereference without a check, so makeWindow must have run.
    TFrmMain &window() { return *m_window; }
    SimulatedPort &port() { return *m_port; }
    SimSensor &sensor() { return m_port->sensor(); }
    QAction &item(const char *name) { return *m_window->menuItem(QString::fromLatin1(name)); }

    QStringList linesReceived() const
    {
        QStringList lines;
        for (const auto &record : m_port->receivedLines())
            lines << QString::fromLatin1(record.line);
        return lines;
    }

    // Title and text joined by a colon, such as "VerroLink: COM5 is in use", oldest first as the
    // history holds them.
    QStringList promptTexts() const
    {
        QStringList texts;
        for (const auto &prompt : m_window->prompts().history())
            texts << prompt.title + QStringLiteral(": ") + prompt.text;
        return texts;
    }

    std::function<void(const PromptService::Prompt &)> onPrompt;
    // Both settings files are declared before the window, so they are destroyed after it.
    std::unique_ptr<IniFile> m_user;
    std::unique_ptr<IniFile> m_installation;
    std::unique_ptr<TFrmMain> m_window;
    SimulatedPort *m_port = nullptr;
};
