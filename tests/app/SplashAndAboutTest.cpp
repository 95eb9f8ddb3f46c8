// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFrmAbout.h"
#include "TFrmSplash.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The ticks are called by hand, so the counts do not depend on timing. Five ticks fill the bar and
// the sixth runs the final step.
TEST(TFrmSplash, FillsInFiveStepsThenRunsTheFinalStepOnceAndCloses)
{
    int finalSteps = 0;
    // The QPointer turns null when the splash is deleted, which is how the test sees that closing
    // also destroyed it.
    QPointer<TFrmSplash> splash = new TFrmSplash([&finalSteps] { ++finalSteps; });
    splash->show();
    EXPECT_EQ(splash->size(), QSize(641, 481));
    ASSERT_TRUE(splash->findChild<QLabel *>(QStringLiteral("Label1")));
    EXPECT_EQ(splash->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Please wait..."));

    // Each tick adds 20: after the third the bar stands at 60 and the counter at 3, with the final
    // step still to come.
    for (int tick = 1; tick <= 5; ++tick) {
        splash->SplashTimerTimer();
        EXPECT_EQ(splash->progressBar().value(), tick * 20);
        EXPECT_EQ(splash->counter(), tick);
        EXPECT_TRUE(splash->splashTimer().isActive());
        EXPECT_EQ(finalSteps, 0);
    }
    // The bar is already full at 100, so this call runs the final step and stops the timer.
    splash->SplashTimerTimer();
    EXPECT_EQ(finalSteps, 1);
    EXPECT_FALSE(splash->splashTimer().isActive());
    // Destroyed on closing.
    EXPECT_TRUE(QTest::qWaitFor([&splash] { return splash.isNull(); }, 1000));
}

TEST(TFrmSplash, TimerDrivesTheTicksFromTheEventLoop)
{
    int finalSteps = 0;
    QPointer<TFrmSplash> splash = new TFrmSplash([&finalSteps] { ++finalSteps; });
    splash->show();
    splash->startTimer();
    EXPECT_EQ(splash->splashTimer().interval(), 100);
    // Six ticks at 100 ms take about 600 ms; the limit of 5000 leaves room for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&finalSteps] { return finalSteps == 1; }, 5000));
    // Three more intervals pass, so a timer left running would have time to run the final step
    // again.
    QTest::qWait(300);
    EXPECT_EQ(finalSteps, 1);
    EXPECT_TRUE(splash.isNull());
}

TEST(TFrmSplash, PictureIsDrawnAtAnySize)
{
    // The picture is drawn by a static function, so no splash window is needed.
    const QImage image = TFrmSplash::drawPicture(QSize(320, 200));
    EXPECT_EQ(image.size(), QSize(320, 200));
    // Not a blank canvas: the picture has more than one colour.
    EXPECT_NE(image.pixel(5, 5), image.pixel(160, 110));
}

TEST(TFrmAbout, ShowsNameVersionAndMaker)
{
    TFrmAbout about;
    // The texts are gathered from the labels at whatever depth, so the test does not depend on
    // which label holds which text.
    QStringList texts;
    for (const QLabel *label : about.findChildren<QLabel *>())
        texts << label->text();
    const QString all = texts.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("VerroLink")));
    EXPECT_TRUE(all.contains(TFrmAbout::versionText()));
    EXPECT_TRUE(all.contains(QStringLiteral("Quarn Technology")));
    // An empty text is contained in every string, so without this line the version check above
    // could pass on nothing.
    EXPECT_FALSE(TFrmAbout::versionText().isEmpty());
}

} // namespace
