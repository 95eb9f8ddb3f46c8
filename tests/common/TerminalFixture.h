// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainWindowFixture.h"

#include "FileDialogs.h"
#include "FileOpener.h"
#include "ProductionPage.h"
#include "SensorLink.h"
#include "TerminalFiles.h"
#include "TerminalHandlers.h"
#include "TerminalPage.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>

#include <memory>

/// Answers the save dialog as the user would: a file name, or Cancel.
class AnsweringDialogs : public FileDialogs
{
public:
    std::optional<QString> askSaveFileName(const SaveRequest &request) override
    {
        asked.append(request);
        return answer;
    }

    std::optional<QString> answer;
    QList<SaveRequest> asked;
};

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
        // As entering the page does: no watchdog probes between the commands.
        window().link().stopCheckTimer();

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
    AnsweringDialogs &dialogs() { return *m_dialogs; }
    RecordingOpener &opener() { return *m_opener; }
    QString tempPath(const QString &name) const { return m_dir.filePath(name); }
    QString tempDir() const { return m_dir.path(); }

    /// Types text into EDCentry and presses Enter, as the user does.
    void type(const QString &text)
    {
        QTest::keyClicks(terminal().EDCentry(), text);
        QTest::keyClick(terminal().EDCentry(), Qt::Key_Return);
    }
    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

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
    void shortenTimeout() { window().link().timeoutTimer().setInterval(ShortTimeoutMs); }

private:
    QTemporaryDir m_dir;
    AnsweringDialogs *m_dialogs = nullptr;
    RecordingOpener *m_opener = nullptr;
};
