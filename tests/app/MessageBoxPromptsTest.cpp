// SPDX-License-Identifier: GPL-3.0-or-later
#include "Await.h"
#include "MessageBoxPrompts.h"
#include "TFrmSplash.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

/// Answers the next modal dialog from inside its own event loop, after
/// look has seen it.
void answerNextDialog(const std::function<void(QWidget &)> &look)
{
    // The zero delay fires only once an event loop runs, so a test arms this before it makes the
    // call that opens the dialog. look is copied into the timer because this function returns
    // first; whatever look itself holds by reference has to live until the dialog is answered.
    QTimer::singleShot(0, qApp, [look] {
        QWidget *dialog = QApplication::activeModalWidget();
        // Without a modal dialog the timer is armed again, with no limit on the tries. Pair each
        // call with one dialog: an unmatched one would answer whichever dialog opens next.
        if (!dialog) {
            answerNextDialog(look);
            return;
        }
        look(*dialog);
    });
}

// keepAbove is both the setting applied and the flag value expected back.
struct AboveCase {
    const char *label;
    bool keepAbove;
};

class MessageBoxPromptsAbove : public ::testing::TestWithParam<AboveCase> {};

TEST_P(MessageBoxPromptsAbove, StartUpDialogsStayAboveEverythingElse)
{
    MessageBoxPrompts prompts;
    prompts.setKeepAbove(GetParam().keepAbove);
    // The expectations below run only if a dialog appears; seen makes the test fail when message()
    // finishes without one.
    bool seen = false;
    answerNextDialog([&](QWidget &dialog) {
        seen = true;
        // The cast reduces the masked flag bits to true or false, so that they compare with
        // keepAbove.
        EXPECT_EQ(bool(dialog.windowFlags() & Qt::WindowStaysOnTopHint), GetParam().keepAbove);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("VerroLink"));
        static_cast<QDialog &>(dialog).accept();
    });
    await(prompts.message(QStringLiteral("No working serial port found"), QStringLiteral("VerroLink")));
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Modes, MessageBoxPromptsAbove,
                         ::testing::Values(AboveCase{"DuringStartUp", true}, AboveCase{"Afterwards", false}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(MessageBoxPrompts, TheSplashWindowDoesNotStayOnTop)
{
    TFrmSplash splash({});
    EXPECT_FALSE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(MessageBoxPrompts, OkAndCancelAreAnswers)
{
    MessageBoxPrompts prompts;
    // Both rounds use one prompts object, so the second also shows that the first answer is not
    // carried over.
    for (const auto answer : {QMessageBox::Ok, QMessageBox::Cancel}) {
        answerNextDialog([answer](QWidget &dialog) {
            auto &box = static_cast<QMessageBox &>(dialog);
            EXPECT_EQ(box.text(), QStringLiteral("Ensure sensor is connected for programming."));
            // Clicking the real button tests the mapping from button to answer. button() returns
            // null for a button the box lacks, so both must be on it.
            box.button(answer)->click();
        });
        const auto got = await(prompts.message(QStringLiteral("Ensure sensor is connected for programming."),
                                               QStringLiteral("Warning"), PromptService::Buttons::OkCancel));
        EXPECT_EQ(got, answer == QMessageBox::Ok ? PromptService::Answer::Ok : PromptService::Answer::Cancel);
    }
}

TEST(MessageBoxPrompts, ThePortChoiceListsThePortsAndCancelChoosesNothing)
{
    MessageBoxPrompts prompts;
    // The choice dialog has to follow the same setting as the message box.
    prompts.setKeepAbove(true);
    const QStringList ports{"COM1", "COM3", "COM4"};
    answerNextDialog([&](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Port"));
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("Choices"));
        ASSERT_NE(list, nullptr);
        // Guards the accesses below, which need rows 1 and 2 to exist.
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("COM3"));
        // Rows count from zero, so row 2 is "COM4". The expected result 2 is that index, not a
        // port number.
        list->setCurrentRow(2);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(await(prompts.choose(QStringLiteral("The configured serial port is not valid.\nPlease choose another port."),
                                   QStringLiteral("Select Port"), ports)),
              2);

    // Rejecting must give nullopt, which stays distinct from index 0, the first port.
    answerNextDialog([](QWidget &dialog) { static_cast<QDialog &>(dialog).reject(); });
    EXPECT_EQ(await(prompts.choose(QStringLiteral("Pick"), QStringLiteral("Select Port"), ports)), std::nullopt);
    EXPECT_EQ(prompts.history().size(), 2);
}

TEST(MessageBoxPrompts, ACancelledAskerGetsCancelAndTheBoxGoes)
{
    MessageBoxPrompts prompts;
    StopSource stop;
    auto asking = prompts.message(QStringLiteral("Ensure sensor is connected for programming."),
                                  QStringLiteral("Warning"), PromptService::Buttons::OkCancel, stop.token());
    // Spins the event loop until the box is up, so that the cancel meets an open dialog.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
    // QPointer turns null when the widget is destroyed, so the last check proves deletion and not
    // mere hiding.
    QPointer<QWidget> box = QApplication::activeModalWidget();
    stop.cancel();
    // Checked before the event loop runs again: cancel() itself must complete the result, while
    // the box may take further passes to go.
    EXPECT_TRUE(asking.isReady()) << "the asker goes on at once";
    EXPECT_EQ(await(std::move(asking)), PromptService::Answer::Cancel);
    EXPECT_TRUE(QTest::qWaitFor([&box] { return box.isNull(); })) << "the box is closed and deleted";
}

} // namespace
