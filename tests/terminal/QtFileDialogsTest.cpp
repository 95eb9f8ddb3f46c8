// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's save dialog as the log file's "Save log file as..." shows
// it: the real QFileDialog, answered as the user answers it.
#include "Await.h"
#include "QtFileDialogs.h"
#include "TerminalFiles.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace {

/// Runs act on the modal window once it is up.
void onceModal(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, qApp, [act = std::move(act)] {
        QWidget *modal = QApplication::activeModalWidget();
        act(modal);
    });
}

struct SaveDialogSeen {
    QString title;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
    QStringList nameFilters;
    QString defaultSuffix;
    bool confirmsOverwrite = false;
    bool sizeGrip = false;
    /// The questions asked before the file was taken, and whether the
    /// dialog was still open after each "No".
    QStringList questions;
    QList<bool> openAfterNo;
};

class QtFileDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile existing(m_dir.filePath(QStringLiteral("old.txt")));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("kept");
    }

    /// Shows the log's save dialog, chooses name in the test's folder and
    /// answers each replace question in turn; the dialog is cancelled when
    /// the answers run out while it is still open.
    std::optional<QString> choose(const QString &name, QList<QMessageBox::StandardButton> answers)
    {
        QWidget owner;
        QtFileDialogs dialogs(&owner);
        onceModal([this, name, answers](QWidget *modal) mutable {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog) {
                ADD_FAILURE() << "no file dialog shown";
                if (modal)
                    modal->close();
                return;
            }
            m_seen.title = dialog->windowTitle();
            m_seen.acceptMode = dialog->acceptMode();
            m_seen.fileMode = dialog->fileMode();
            m_seen.nameFilters = dialog->nameFilters();
            m_seen.defaultSuffix = dialog->defaultSuffix();
            m_seen.confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            m_seen.sizeGrip = dialog->isSizeGripEnabled();
            dialog->setDirectory(m_dir.path());
            dialog->selectFile(name);
            while (dialog->isVisible()) {
                if (answers.isEmpty()) {
                    dialog->reject();
                    break;
                }
                const QMessageBox::StandardButton answer = answers.takeFirst();
                // A name taken without a question leaves this answer unused.
                auto asking = std::make_shared<bool>(true);
                onceModal([this, answer, asking](QWidget *question) {
                    if (!*asking)
                        return;
                    auto *box = qobject_cast<QMessageBox *>(question);
                    if (!box) {
                        ADD_FAILURE() << "no question asked";
                        return;
                    }
                    m_seen.questions << box->text();
                    box->button(answer)->click();
                });
                const int asked = int(m_seen.questions.size());
                // The dialog's own accept, as its Save button runs it.
                static_cast<QDialog *>(dialog)->accept();
                *asking = false;
                if (answer == QMessageBox::No && int(m_seen.questions.size()) > asked)
                    m_seen.openAfterNo << dialog->isVisible();
            }
        });
        return await(dialogs.askSaveFileName(TerminalFiles::logFileRequest()));
    }

    QTemporaryDir m_dir;
    SaveDialogSeen m_seen;
};

TEST_F(QtFileDialogsTest, ShowsTheLogsRequest)
{
    choose(QStringLiteral("new.txt"), {});

    EXPECT_EQ(m_seen.title, QStringLiteral("Save log file as..."));
    EXPECT_EQ(m_seen.acceptMode, QFileDialog::AcceptSave);
    EXPECT_EQ(m_seen.fileMode, QFileDialog::AnyFile);
    EXPECT_EQ(m_seen.nameFilters, QStringList({"Text file (*.txt)", "Log file (*.log)"}));
    EXPECT_EQ(m_seen.defaultSuffix, QStringLiteral("txt"));
    EXPECT_TRUE(m_seen.confirmsOverwrite);
    EXPECT_TRUE(m_seen.sizeGrip);
}

TEST_F(QtFileDialogsTest, AsksBeforeReplacingAnExistingFile)
{
    const std::optional<QString> chosen = choose(QStringLiteral("old.txt"), {QMessageBox::No, QMessageBox::Yes});

    ASSERT_EQ(m_seen.questions.size(), 2);
    EXPECT_TRUE(m_seen.questions.at(0).contains(QStringLiteral("old.txt"))) << m_seen.questions.at(0).toStdString();
    EXPECT_EQ(m_seen.openAfterNo, QList<bool>{true}) << "\"No\" leaves the dialog open for another name";
    EXPECT_EQ(chosen, std::optional<QString>(m_dir.filePath(QStringLiteral("old.txt"))));
    EXPECT_EQ(fileBytes(m_dir.filePath(QStringLiteral("old.txt"))), "kept") << "the dialog only asks";
}

TEST_F(QtFileDialogsTest, ANewNameIsTakenWithoutAQuestionAndCancelGivesNothing)
{
    const std::optional<QString> taken = choose(QStringLiteral("new.txt"), {QMessageBox::Yes});
    EXPECT_TRUE(m_seen.questions.isEmpty());
    EXPECT_EQ(taken, std::optional<QString>(m_dir.filePath(QStringLiteral("new.txt"))));

    EXPECT_EQ(choose(QStringLiteral("old.txt"), {QMessageBox::No}), std::nullopt);
}

} // namespace
