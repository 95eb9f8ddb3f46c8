// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorValue.h"
#include "ControlPixels.h"
#include "TCompass.h"
#include "TQuarnWindsock.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <memory>

namespace {

/// 280 pixels a side: ten logical units a pixel, centre at (140, 140).
template<typename Control>
std::unique_ptr<Control> ofSide280()
{
    auto control = std::make_unique<Control>();
    // Qt holds back the resize event of a widget that is not shown yet, so the picture has to be
    // fitted by hand after the resize.
    control->resize(280, 280);
    control->fitPictureToSize();
    return control;
}

// A windsock that averages over window samples and takes its gusts over gust samples. Both are set
// before the first sample arrives.
std::unique_ptr<TQuarnWindsock> windsock(int window, int gust)
{
    auto sock = ofSide280<TQuarnWindsock>();
    sock->SetRollingAverage(window);
    sock->SetNoGustSamples(gust);
    return sock;
}

/// Black pixels where the initialising notice goes (the roses hold none).
int blackInNoticeArea(const TQuarnWindsock &sock)
{
    int black = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 60; ++x)
            black += sock.Picture().pixel(x, y) == Black;
    return black;
}

// --- Edge cases of the compass and windsock, one row each -----------------

void bearing90NeedleEndsAtLogical1140_0()
{
    // Bearings run clockwise from north with y pointing up, so 0 gives (0, r) and 90 gives (r, 0);
    // the mathematical convention would swap them.
    EXPECT_EQ(TCompass::needleEnd(90), QPoint(1140, 0));
    EXPECT_EQ(TCompass::needleEnd(0), QPoint(0, 1140));
    auto compass = ofSide280<TCompass>();
    compass->SetBearing(90);
    EXPECT_EQ(compass->Bearing(), 90);
    const QImage &p = compass->Picture();
    // 1140 units is 114 pixels right of the centre, on the centre row; the
    // needle is 20 units (2 pixels) wide with round ends.
    for (int x = 145; x <= 250; ++x)
        EXPECT_EQ(p.pixel(x, 140), White) << x;
    // The needle ends near x = 140 + 114 = 254, so 258 lies beyond it even with the round end. Row
    // 136 is four above the centre row and clear of a needle two pixels wide.
    EXPECT_NE(p.pixel(258, 140), White);
    EXPECT_NE(p.pixel(200, 136), White);
    EXPECT_NE(p.pixel(140, 60), White); // nothing points north any more
}

// Valid bearings are 0 to 359. Both neighbours of that range are dropped, not wrapped: 360 does
// not become 0.
void setBearing360KeepsThePrevious()
{
    auto compass = ofSide280<TCompass>();
    compass->SetBearing(90);
    compass->SetBearing(360);
    EXPECT_EQ(compass->Bearing(), 90);
    compass->SetBearing(-1);
    EXPECT_EQ(compass->Bearing(), 90);
}

void setRose7LoadsPlainRose()
{
    auto compass = ofSide280<TCompass>();
    // Starting from rose 2 shows that an unknown number falls back to rose 0 instead of keeping
    // the present one.
    compass->SetRose(2);
    EXPECT_EQ(compass->GetRose(), 2);
    EXPECT_EQ(compass->RosePicture(), TCompass::loadRose(QStringLiteral("SHIP_ROSE")));
    compass->SetRose(7);
    EXPECT_EQ(compass->GetRose(), 0);
    EXPECT_EQ(compass->RosePicture(), TCompass::loadRose(QStringLiteral("PLAIN_ROSE")));
}

// A plain mean of 350 and 10 would be 180, the opposite direction; the average has to go across
// north.
void directions350And10AverageToNorth()
{
    auto sock = windsock(2, 1);
    sock->SetDataSample(350, 100, 4, 2);
    sock->SetDataSample(10, 100, 4, 2);
    EXPECT_EQ(sock->GetAverageDirection(), 0);
}

void direction350AloneInAWindowOf1()
{
    auto sock = windsock(1, 1);
    sock->SetDataSample(350, 100, 4, 2);
    // The result stays in the range of a bearing: 350, not -10.
    EXPECT_EQ(sock->GetAverageDirection(), 350);
}

// Three samples in a window of four: the sum 60 is divided by the window, 60 / 4 = 15, so the
// empty slot counts as 0. The magnitude follows the last sample as a fraction of 100, 30 / 100.
void gustAndAverageOf10_20_30()
{
    auto sock = windsock(4, 2);
    sock->SetDataSample(0, 10, 4, 2);
    sock->SetDataSample(0, 20, 4, 2);
    sock->SetDataSample(0, 30, 4, 2);
    EXPECT_EQ(sock->GetGust(), 15);
    EXPECT_EQ(sock->GetAverageMagnitude(), 15);
    EXPECT_DOUBLE_EQ(sock->GetMagnitude(), 0.30);
    EXPECT_EQ(sock->GetSampleCount(), 4);
}

void averagedNeedleFollowsTheAverageFromTheFirstSample()
{
    auto sock = windsock(4, 2);
    // Type 1 makes the needle and the magnitude follow the averages instead of the last sample.
    // The three empty slots count as 0 for the direction too: 40 / 4 = 10.
    sock->SetMagDataType(1);
    sock->SetDataSample(40, 200, 4, 2);
    EXPECT_EQ(sock->GetAverageDirection(), 10);
    EXPECT_EQ(sock->Bearing(), 10);
    EXPECT_DOUBLE_EQ(sock->GetMagnitude(), 0.50); // the average, 200 / 4
}

void noticeShownUntilTheWindowIsFull()
{
    auto sock = windsock(4, 2);
    EXPECT_EQ(blackInNoticeArea(*sock), 0);
    // The notice belongs to the averaged display, so the area is checked for black before this
    // call as well. Samples 1 to 3 must keep the notice, and the fourth fills the window and
    // removes it. The limit of 50 pixels asks for visible text without fixing its exact shape.
    sock->SetMagDataType(1);
    for (int i = 0; i < 3; ++i) {
        sock->SetDataSample(90, 100, 4, 2);
        EXPECT_GT(blackInNoticeArea(*sock), 50) << "sample " << i + 1;
    }
    sock->SetDataSample(90, 100, 4, 2);
    EXPECT_TRUE(sock->WindowFull());
    EXPECT_EQ(blackInNoticeArea(*sock), 0);
}

struct CompassEdgeCase {
    const char *label;
    // A plain function that builds its own control, so the rows share no state. A failed EXPECT
    // inside it is still reported for the row that runs.
    void (*check)();
};

class TCompassEdgeCases : public ::testing::TestWithParam<CompassEdgeCase>
{
};

TEST_P(TCompassEdgeCases, Hold)
{
    GetParam().check();
}

// The labels become test names, so each must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    CompassAndWindsock, TCompassEdgeCases,
    ::testing::Values(
        CompassEdgeCase{"Bearing90NeedleEndsAtLogical1140_0", bearing90NeedleEndsAtLogical1140_0},
        CompassEdgeCase{"SetBearing360KeepsThePrevious", setBearing360KeepsThePrevious},
        CompassEdgeCase{"SetRose7LoadsPlainRose", setRose7LoadsPlainRose},
        CompassEdgeCase{"Directions350And10AverageToNorth", directions350And10AverageToNorth},
        CompassEdgeCase{"Direction350AloneInAWindowOf1", direction350AloneInAWindowOf1},
        CompassEdgeCase{"GustAndAverageOf10_20_30", gustAndAverageOf10_20_30},
        CompassEdgeCase{"AveragedNeedleFollowsTheAverageFromTheFirstSample",
                        averagedNeedleFollowsTheAverageFromTheFirstSample},
        CompassEdgeCase{"NoticeShownUntilTheWindowIsFull", noticeShownUntilTheWindowIsFull}),
    [](const auto &info) { return std::string(info.param.label); });

// A rose number and the resource name it must map to; a number outside the known ones, such as -4,
// maps to the plain rose.
struct RoseCase {
    const char *label;
    int type;
    const char *name;
};

class TCompassRoses : public ::testing::TestWithParam<RoseCase>
{
};

TEST_P(TCompassRoses, AreShippedInTheResources)
{
    const RoseCase &c = GetParam();
    EXPECT_EQ(TCompass::roseName(c.type), QLatin1String(c.name));
    const QImage rose = TCompass::loadRose(QLatin1String(c.name));
    EXPECT_FALSE(rose.isNull());
    // The rose is drawn into a square, so a picture that is not square would be distorted.
    EXPECT_EQ(rose.width(), rose.height());
}

INSTANTIATE_TEST_SUITE_P(Pictures, TCompassRoses,
                         ::testing::Values(RoseCase{"Plain", 0, "PLAIN_ROSE"}, RoseCase{"Nsew", 1, "NSEW_ROSE"},
                                           RoseCase{"Ship", 2, "SHIP_ROSE"}, RoseCase{"OtherIsPlain", -4, "PLAIN_ROSE"}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(TCompass, MissingRoseIsReportedByName)
{
    try {
        TCompass::loadRose(QStringLiteral("NO_SUCH_ROSE"));
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test by itself.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "Resource NO_SUCH_ROSE not found");
    }
}

TEST(TCompass, LogicalSquareSitsAtTheTopLeft)
{
    TCompass compass;
    EXPECT_EQ(compass.size(), QSize(150, 150));
    // The side is the smaller of width and height, and the square starts at (0, 0) instead of
    // being centred.
    EXPECT_EQ(TCompass::roseSquare(QSize(300, 200)), QRect(0, 0, 200, 200));
    compass.resize(300, 200);
    compass.fitPictureToSize();
    QImage probe(300, 200, QImage::Format_RGB32);
    // Declared after probe, so the painter is destroyed first; a QPainter must not outlive the
    // image it paints on.
    QPainter painter(&probe);
    compass.SetCoordinateSystem(painter);
    // The square of 200 pixels spans 2800 logical units, -1400 to 1400, with y pointing up. So
    // (-1400, 1400) is the top left corner and the origin falls on 200 / 2 = 100.
    const QTransform map = painter.combinedTransform();
    EXPECT_EQ(map.map(QPointF(-1400, 1400)), QPointF(0, 0));
    EXPECT_EQ(map.map(QPointF(1400, -1400)), QPointF(200, 200));
    EXPECT_EQ(map.map(QPointF(0, 0)), QPointF(100, 100));
    // Beyond the square the control shows the window colour.
    EXPECT_EQ(compass.Picture().pixelColor(250, 100), compass.palette().color(QPalette::Window));
}

} // namespace
