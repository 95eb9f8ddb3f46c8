// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainWindowFixture.h"

#include "AnsweringDialogs.h"
#include "ConditionTrigger.h"
#include "FileOpener.h"
#include "LinkOwner.h"
#include "ProductionCalibration.h"
#include "ProductionPage.h"
#include "SensorLink.h"
#include "TerminalFiles.h"
#include "TerminalHandlers.h"
#include "TerminalPage.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>

#include <chrono>
#include <memory>

/// Records what it was asked to open instead of starting an application.
class RecordingOpener : public FileOpener
{
public:
    std::optional<QString> open(const QString &path) override
    {
        opened.append(path);
        return failure;
    }

    QStringList opened;
    std::optional<QString> failure;
};

/// The window on the simulated sensor, started, in write mode, on the
/// Terminal page, with the save dialog, the file opener and the export
/// directory in the test's hands.
class TerminalFixture : public MainWindowFixture
{
protected:
    static inline const QString Word = QStringLiteral("jig-word");
    static constexpr int ShortTimeoutMs = 30;

    void startTerminal(bool advanced = true, const QByteArray &calFac = "1.0")
    {
        makeWindow("Comport=1\nPrivPword=" + Word.toLatin1() + "\nCsvCount=500\nConfigOffset=0\nConfigLen=54\nCalFac="
                       + calFac + "\n",
                   advanced ? Word : QString());
        createSimulated("AAB");
        window().show();
        startUp();
        ASSERT_FALSE(window().link().flags().CommsFailed);
        ASSERT_EQ(window().isAdvancedMode(), advanced);
        item("AllowChanges").trigger();
        showPage("TabSheet5");
        // As entering the page does: no connection check between the commands.
        window().check().stop();
        ASSERT_TRUE(QTest::qWaitFor([this] { return window().owner().isIdle(); }, 5000));

        auto dialogs = std::make_unique<AnsweringDialogs>();
        m_dialogs = dialogs.get();
        files().setFileDialogs(std::move(dialogs));
        auto opener = std::make_unique<RecordingOpener>();
        m_opener = opener.get();
        files().setFileOpener(std::move(opener));
        files().setExportDirectory(m_dir.path());

        window().prompts().clearHistory();
        port().clearReceivedLines();
    }

    TerminalPage &terminal() { return window().terminalPage(); }
    ProductionPage &production() { return window().productionPage(); }
    TerminalFiles &files() { return window().terminalHandlers().files(); }
    ProductionCalibration &calibration() { return window().productionHandlers(); }
    AnsweringDialogs &dialogs() { return *m_dialogs; }
    RecordingOpener &opener() { return *m_opener; }
    QString tempPath(const QString &name) const { return m_dir.filePath(name); }
    QString tempDir() const { return m_dir.path(); }

    /// Types text into EDCentry and presses Enter, as the user does, and
    /// waits for the command to end.
    void type(const QString &text)
    {
        enter(text);
        settle();
    }
    /// Types text and presses Enter; the command goes on without the test.
    void enter(const QString &text)
    {
        QTest::keyClicks(terminal().EDCentry(), text);
        QTest::keyClick(terminal().EDCentry(), Qt::Key_Return);
    }
    /// Presses the button and waits for what it started.
    void press(QPushButton *button)
    {
        button->click();
        settle();
    }

    /// The sensor answers each line after a reply latency, as a real one does.
    void answerAfter(int latencyMs)
    {
        port().setTiming(SimulatedPort::Timing::Paced);
        port().setReplyLatencyMs(latencyMs);
    }

    /// A graph run as the link owner sees it: registered, not holding the
    /// link. Whoever needs the link asks it to stop.
    ActivityPtr registerGraphRun()
    {
        return window().owner().start(ActivityKind::GraphRun, QStringLiteral("Graph run"));
    }
    /// The run registered above ends, as it would once asked to stop.
    void endGraphRun(const ActivityPtr &run) { window().owner().finish(*run); }

    /// Closes the window and waits until it has gone.
    bool closeWindow(int withinMs)
    {
        window().close();
        return QTest::qWaitFor([this] { return window().isClosed() && !window().isVisible(); }, withinMs);
    }

    static QStringList lines(const QPlainTextEdit *memo)
    {
        QStringList out;
        if (memo->document()->isEmpty())
            return out;
        for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    }
    QStringList history() { return lines(terminal().MMresponse()); }
    QStringList calData() { return lines(production().REcalData()); }

    /// Time-outs in milliseconds instead of seconds.
    void shortenTimeout() { window().link().setReplyTimeout(std::chrono::milliseconds(ShortTimeoutMs)); }

    ConditionTrigger m_trigger;

private:
    QTemporaryDir m_dir;
    AnsweringDialogs *m_dialogs = nullptr;
    RecordingOpener *m_opener = nullptr;
};
