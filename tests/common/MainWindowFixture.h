// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppSettings.h"
#include "Await.h"
#include "AutoSetupPage.h"
#include "ConfigurationControls.h"
#include "EntryPaint.h"
#include "FakePort.h"
#include "IniFile.h"
#include "MainMenu.h"
#include "ManualSetupPage.h"
#include "PageControl.h"
#include "SimulatedPort.h"
#include "TFrmMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QStringList>

#include <functional>
#include <memory>

/// The real main window on private settings files, on a fake port or on the
/// in-process simulated sensor with instant timing. Every prompt is answered
/// (OK unless told otherwise) and kept in the window's prompt history.
///
/// Controls, pages and menu items are found here by their names, as a test
/// would find them on screen; the application itself never looks anything up
/// by name.
class MainWindowFixture : public ::testing::Test
{
protected:
    static inline const QByteArray Defaults = "CsvCount=500\nConfigOffset=0\nConfigLen=54\nCalFac=1.0\n";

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

    // --- Building the window -------------------------------------------------

    /// Builds the window on user settings text and, when word is given, an
    /// installation whose advanced-mode word it is.
    void makeWindow(const QByteArray &userText = Defaults, const QString &word = {})
    {
        m_user = std::make_unique<IniFile>(userText);
        m_installation = std::make_unique<IniFile>();
        if (!word.isEmpty()) {
            QSettings target(m_installation->path(), QSettings::IniFormat);
            AppSettings::writeAdvancedWord(target, word, 20);
        }
        m_window = std::make_unique<TFrmMain>();
        m_window->setSettings(std::make_unique<AppSettings>(m_user->open(), m_installation->open()));
        m_window->prompts().setResponder([this](const PromptService::Prompt &prompt) {
            if (onPrompt)
                onPrompt(prompt);
            return m_answer;
        });
    }

    /// Start-up on a fake port with the given existing and busy ports.
    bool create(QSet<int> existing = {3}, QSet<int> busy = {})
    {
        auto port = std::make_unique<FakePort>(std::move(existing), std::move(busy));
        m_fakePort = port.get();
        return await(m_window->FormCreate(std::move(port)));
    }

    /// Start-up on the simulated sensor of typeCode; setup may change its
    /// stored configuration first.
    void createSimulated(const QByteArray &typeCode = "AAB", const std::function<void(SimConfig &)> &setup = {})
    {
        auto port = std::make_unique<SimulatedPort>();
        m_port = port.get();
        m_port->setTiming(SimulatedPort::Timing::Instant);
        ASSERT_TRUE(m_port->sensor().setType(typeCode));
        if (setup)
            setup(m_port->sensor().config());
        ASSERT_TRUE(await(m_window->FormCreate(std::move(port))));
    }

    /// Start-up on another port backend (a real port on a pseudo-terminal).
    void createOn(std::unique_ptr<SerialPort> port) { ASSERT_TRUE(await(m_window->FormCreate(std::move(port)))); }

    /// Takes the window away now, as the end of the test would.
    void resetWindow() { m_window.reset(); }

    /// The splash window's last tick, carried to its end.
    void startUp() { await(m_window->finishStartup()); }

    /// Lets every user action the test started (a click, a menu item, a key,
    /// a page change) run to its end, as the user would wait for it; live
    /// polls and graph runs go on.
    void settle(int timeoutMs = 15000)
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !m_window->owner().hasUserActions(); }, timeoutMs))
            << "a user action is still running";
    }

    /// The window shown and started on a simulated sensor of typeCode, in
    /// write mode, on the Manual Setup page, with prompts and received lines
    /// forgotten.
    void start(const QByteArray &typeCode = "AAA", qint32 configOffset = 0,
               const std::function<void(SimConfig &)> &setup = {})
    {
        makeWindow("Comport=1\nCsvCount=500\nConfigOffset=" + QByteArray::number(configOffset)
                   + "\nConfigLen=54\nCalFac=1.0\n");
        createSimulated(typeCode, setup);
        m_window->show();
        startUp();
        ASSERT_FALSE(m_window->link().flags().CommsFailed);
        choose("AllowChanges");
        ASSERT_TRUE(m_window->isWriteMode());
        showPage("TabSheet4");
        m_window->prompts().clearHistory();
        m_port->clearReceivedLines();
    }

    // --- Finding things by name ---------------------------------------------

    TFrmMain &window() { return *m_window; }
    SimulatedPort &port() { return *m_port; }
    SimSensor &sensor() { return m_port->sensor(); }
    SimConfig &simConfig() { return m_port->sensor().config(); }
    FakePort &fakePort() { return *m_fakePort; }
    const IniFile &userFile() const { return *m_user; }
    ConfigurationControls &controls() { return m_window->configuration(); }
    ManualSetupPage &manual() { return m_window->manualSetupPage(); }
    AutoSetupPage &autoPage() { return m_window->autoSetupPage(); }
    const SensorConfig &config() const { return m_window->state().Config; }

    /// The control with that objectName; the test fails when there is none.
    template<typename T = QWidget>
    T *control(const char *name)
    {
        T *found = m_window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << "no control named " << name;
        return found;
    }
    QWidget *page(const char *name) { return control<QWidget>(name); }
    QLineEdit *entry(const char *name) { return control<QLineEdit>(name); }
    /// The menu item with that objectName; aborts the test when there is none.
    QAction &item(const char *name)
    {
        QAction *found = m_window->findChild<QAction *>(QString::fromLatin1(name));
        if (!found)
            throw std::logic_error(std::string("no menu item named ") + name);
        return *found;
    }
    /// Chooses a menu item as the user does, and waits for what it started.
    void choose(const char *name)
    {
        item(name).trigger();
        settle();
    }

    /// Makes the page active as code does (no page-change handler).
    void showPage(const char *name) { ASSERT_TRUE(m_window->setActivePage(page(name))); }
    /// Makes the page active as the user does: a click on its tab. The
    /// window must be shown.
    void clickTab(const char *name)
    {
        PageControl &pages = m_window->pageControl();
        const int index = pages.indexOf(page(name));
        ASSERT_GE(index, 0);
        QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, pages.tabBar()->tabRect(index).center());
        settle();
    }
    bool tabVisible(const char *name) { return m_window->pageControl().isPageVisible(page(name)); }

    // --- The user's side ------------------------------------------------------

    void setAnswer(PromptService::Answer answer) { m_answer = answer; }

    /// The texts of the prompts shown so far.
    QStringList promptTexts() const
    {
        QStringList texts;
        for (const PromptService::Prompt &p : m_window->prompts().history())
            texts << p.text;
        return texts;
    }
    /// The prompts shown so far as "Title: text".
    QStringList titledPrompts() const
    {
        QStringList texts;
        for (const PromptService::Prompt &p : m_window->prompts().history())
            texts << p.title + QStringLiteral(": ") + p.text;
        return texts;
    }

    // --- The sensor's side ------------------------------------------------------

    /// Every line the simulated sensor received, bare carriage returns included.
    QStringList linesReceived() const
    {
        QStringList lines;
        for (const SimulatedPort::LineRecord &r : m_port->receivedLines())
            lines << QString::fromLatin1(r.line);
        return lines;
    }
    /// The command lines the sensor received, without the watchdog's bare
    /// carriage returns.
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

    static bool red(const QLineEdit *entry) { return EntryPaint::isPaintedRed(entry); }

    std::function<void(const PromptService::Prompt &)> onPrompt;

private:
    QString m_previousDirectory;
    std::unique_ptr<IniFile> m_user;
    std::unique_ptr<IniFile> m_installation;
    std::unique_ptr<TFrmMain> m_window;
    SimulatedPort *m_port = nullptr;
    FakePort *m_fakePort = nullptr;
    PromptService::Answer m_answer = PromptService::Answer::Ok;
};
