// SPDX-License-Identifier: GPL-3.0-or-later
// Capture: a picture of the main window saved as "capture.bmp".
#include "GraphWindowFixture.h"

namespace {

class GraphCapture : public GraphWindow
{
protected:
    void SetUp() override
    {
        GraphWindow::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }
    /// Opens the window, then makes the temporary directory current.
    void openInDirectory()
    {
        openGraph();
        QDir::setCurrent(m_dir.path());
    }
    QString capturePath() const { return m_dir.filePath(GraphDisplay::CaptureFileName); }

    QTemporaryDir m_dir;
};

TEST_F(GraphCapture, WritesTheWindowAtItsOuterSizeAndReplacesTheFile)
{
    openInDirectory();
    {
        QFile old(capturePath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a picture");
    }
    click(graph().BtnCapture());
    EXPECT_EQ(window().statusPanelText(1),
              QStringLiteral("Window captured in ") + QDir::toNativeSeparators(capturePath()));
    const QImage first(capturePath(), "BMP");
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), window().frameGeometry().size());
    // What the window shows is in it: the bar display's white strip.
    const TLinearDisplay &bar = *graph().LinearDisplay1();
    const QPoint onStrip = bar.mapTo(&window(), TLinearDisplay::BarOrigin + QPoint(100, 2));
    EXPECT_EQ(first.pixel(onStrip), ColorValue::toRgb(ColorValue::White));

    // Again while a run goes on: replaced without a question.
    QFile::remove(capturePath());
    {
        QFile empty(capturePath());
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    run([this](Receiver receiver, int count) {
        if (receiver != Receiver::CmdResponsePkt || count != 1)
            return;
        click(graph().BtnCapture());
        click(graph().BtnStopGraph());
    });
    const QImage second(capturePath(), "BMP");
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second.size(), window().frameGeometry().size());
    EXPECT_TRUE(promptTexts().isEmpty());
}

TEST_F(GraphCapture, ACaptureThatCannotBeSavedSaysSo)
{
    openInDirectory();
    // A directory of that name cannot be replaced by the picture.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("capture.bmp/inside")));
    click(graph().BtnCapture());
    const QStringList prompts = titledPrompts();
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts[0].startsWith(QStringLiteral("Error: Cannot create file \"")
                                      + QDir::toNativeSeparators(capturePath())))
        << prompts[0].toStdString();
    EXPECT_EQ(window().statusPanelText(1),
              QStringLiteral("The window could not be captured in ") + QDir::toNativeSeparators(capturePath()));
}

} // namespace
