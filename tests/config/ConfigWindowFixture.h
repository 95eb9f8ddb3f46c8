// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../app/IniFile.h"

#include "AppSettings.h"
#include "AutoSetupPage.h"
#include "ConfigurationControls.h"
#include "DetectionServices.h"
#include "EntryPaint.h"
#include "MainMenu.h"
#include "ManualSetupPage.h"
#include "SimulatedPort.h"
#include "TFrmMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <memory>

/// The real main window on private settings, detected against the
/// in-process simulated sensor with instant timing, in write mode. Every
/// prompt is answered (OK unless told otherwise) and kept in the history.
class ConfigWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The marker pictures are looked up in the start-up directory.
        m_previousDirectory = QDir::currentPath();
        QDir::setCurrent(QStringLiteral(VERROLINK_SOURCE_DIR "/data"));
    }

    void TearDown() override
    {
        m_window.reset();
        QDir::setCurrent(m_previousDirectory);
    }

    /// Builds and starts the window on a sensor of typeCode whose stored
    /// configuration setup may change first; ends on the Manual Setup page.
    void start(const QByteArray &typeCode = "AAA", qint32 configOffset = 0,
               const std::function<void(SimConfig &)> &setup = {})
    {
        m_user = std::make_unique<IniFile>("Comport=1\nCsvCount=500\nConfigOffset=" + QByteArray::number(configOffset)
                                           + "\nConfigLen=54\nCalFac=1.0\n");
        m_installation = std::make_unique<IniFile>();
        m_window = std::make_unique<TFrmMain>();
        m_window->setSettings(std::make_unique<AppSettings>(m_user->open(), m_installation->open()));
        m_window->prompts().setResponder([this](const PromptService::Prompt &) { return m_answer; });

        auto port = std::make_unique<SimulatedPort>();
        m_port = port.get();
        m_port->setTiming(SimulatedPort::Timing::Instant);
        ASSERT_TRUE(m_port->sensor().setType(typeCode));
        if (setup)
            setup(m_port->sensor().config());
        ASSERT_TRUE(m_window->FormCreate(std::move(port)));
        m_window->show();
        m_window->finishStartup();
        ASSERT_FALSE(m_window->link().flags().CommsFailed);
        m_window->menu().allowChanges()->setChecked(true);
        m_window->ApplyAccessMode(true);
        makeControls();
        showPage("TabSheet4");
        m_window->prompts().clearHistory();
        m_port->clearReceivedLines();
    }

    /// The window's own configuration controls.
    void makeControls()
    {
        m_controls = m_window->findChild<ConfigurationControls *>();
        ASSERT_NE(m_controls, nullptr);
    }

    /// Makes the page active as the program does (no page-change loop).
    void showPage(const char *name) { m_window->setActivePage(m_window->page(QString::fromLatin1(name))); }

    /// The command lines the sensor received since start(), without the
    /// watchdog's bare carriage returns.
    QStringList sent() const
    {
        QStringList lines;
        for (const SimulatedPort::LineRecord &r : m_port->receivedLines()) {
            if (!r.line.isEmpty())
                lines << QString::fromLatin1(r.line);
        }
        return lines;
    }

    /// The sent lines that write the sensor ("Cal..."), in order.
    QStringList writes() const { return sent().filter(QRegularExpression(QStringLiteral("^Cal"))); }

    QStringList promptTexts() const
    {
        QStringList texts;
        for (const PromptService::Prompt &p : m_window->prompts().history())
            texts << p.text;
        return texts;
    }

    void setAnswer(PromptService::Answer answer) { m_answer = answer; }

    QAction *item(const char *name) const { return m_window->menuItem(QString::fromLatin1(name)); }
    /// Chooses a menu item as the user does.
    void choose(const char *name) { item(name)->trigger(); }

    TFrmMain &window() { return *m_window; }
    SimulatedPort &port() { return *m_port; }
    SimConfig &simConfig() { return m_port->sensor().config(); }
    ManualSetupPage &manual() { return *static_cast<ManualSetupPage *>(m_window->page(QStringLiteral("TabSheet4"))); }
    AutoSetupPage &autoPage() { return *static_cast<AutoSetupPage *>(m_window->page(QStringLiteral("TabAutoSet"))); }
    ConfigurationControls &controls() { return *m_controls; }
    SensorConfig &config() { return m_window->state().Config; }

    static bool red(const QLineEdit *entry) { return EntryPaint::isPaintedRed(entry); }

private:
    QString m_previousDirectory;
    std::unique_ptr<IniFile> m_user;
    std::unique_ptr<IniFile> m_installation;
    std::unique_ptr<TFrmMain> m_window;
    ConfigurationControls *m_controls = nullptr;
    SimulatedPort *m_port = nullptr;
    PromptService::Answer m_answer = PromptService::Answer::Ok;
};
