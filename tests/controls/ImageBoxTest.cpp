// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageBox.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Checks that an ImageBox starts with a white picture of the given size and shows what is painted
// into it after a refresh.
TEST(ImageBox, KeepsWhatIsDrawnAndShowsIt)
{
    ImageBox box(QSize(440, 41));
    EXPECT_EQ(box.size(), QSize(440, 41));
    EXPECT_EQ(box.picture().pixelColor(0, 0), QColor(Qt::white));

    {
        // The inner scope ends the painter before the picture is shown.
        QPainter painter(&box.picture());
        painter.setPen(QPen(Qt::red, 3));
        painter.drawLine(100, 0, 100, 41);
    }
    box.refresh();

    const QImage shown = box.grab().toImage();
    EXPECT_EQ(shown.pixelColor(100, 20), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(200, 20), QColor(Qt::white));
}

} // namespace
