// SPDX-License-Identifier: GPL-3.0-or-later
#include "FramePacer.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

/// A widget that counts its paints.
class Counted : public QWidget
{
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

class FramePacerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.resize(200, 100);
        m_child.setGeometry(10, 10, 50, 50);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        // Whatever showing painted, and a quiet moment after it.
        QTest::qWait(2 * FramePacer::FrameMs);
        m_child.paints = 0;
    }

    QWidget m_window;
    Counted m_child{&m_window};
    FramePacer m_pacer{m_window};
};

TEST_F(FramePacerTest, AChangeAfterAQuietMomentIsPaintedAtOnce)
{
    m_child.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_child.paints, 1);
}

// Changes in quick succession are gathered: the window repaints at most
// once a frame, and the last change is painted within a frame.
TEST_F(FramePacerTest, ChangesComingFasterThanFramesArePaintedOnceAFrame)
{
    QElapsedTimer clock;
    clock.start();
    int changes = 0;
    while (clock.elapsed() < 10 * FramePacer::FrameMs) {
        m_child.update();
        ++changes;
        QTest::qWait(2);
    }
    const qint64 elapsed = clock.elapsed();
    EXPECT_GT(changes, 40);
    EXPECT_LE(m_child.paints, elapsed / FramePacer::FrameMs + 1);
    EXPECT_GE(m_child.paints, 2);

    const int before = m_child.paints;
    m_child.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_child.paints, before) << "held back: the last repaint was less than a frame ago";
    EXPECT_TRUE(QTest::qWaitFor([this, before] { return m_child.paints == before + 1; }, 1000));
}

// A held frame is painted as the event loop is about to wait once it is
// due, on the wake-up that brought the change, not by a timer of its own.
TEST_F(FramePacerTest, ADueFrameIsPaintedWhenTheLoopIsAboutToWait)
{
    m_child.update();
    QCoreApplication::processEvents();
    ASSERT_EQ(m_child.paints, 1);
    m_child.update();
    QCoreApplication::processEvents();
    QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
    emit loop->aboutToBlock();
    EXPECT_EQ(m_child.paints, 1) << "held: the frame is not due yet";

    QTest::qSleep(FramePacer::FrameMs);
    emit loop->aboutToBlock();
    EXPECT_EQ(m_child.paints, 2) << "painted as the loop turns, with no timer come due";
}

} // namespace
