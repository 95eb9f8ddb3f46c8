// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadoutLabel.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

/// The columns of image that hold a pixel darker than mid-grey.
int inkedColumns(const QImage &image)
{
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            // The first dark pixel settles a column, so the break keeps it from being counted
            // twice.
            if (qGray(image.pixel(x, y)) < 128) {
                ++columns;
                break;
            }
        }
    }
    return columns;
}

TEST(ReadoutLabel, GrowsForAWiderValueAndKeepsItsSizeForANarrowerOne)
{
    QWidget parent;
    ReadoutLabel label(QStringLiteral("%"), &parent);
    // The constructor must already have sized the label to its first text, without a layout or a
    // show.
    const QSize first = label.size();
    EXPECT_EQ(first, label.sizeHint());

    label.showValue(QStringLiteral("100%"));
    EXPECT_EQ(label.text(), QStringLiteral("100%"));
    const QSize widest = label.size();
    EXPECT_GT(widest.width(), first.width());
    // At least the hint and not equal to it: the label may be wider than its present text needs,
    // which is the point of the last check below.
    EXPECT_GE(widest.width(), label.sizeHint().width());

    label.showValue(QStringLiteral("7%"));
    EXPECT_EQ(label.text(), QStringLiteral("7%"));
    EXPECT_EQ(label.size(), widest) << "a narrower value moves nothing";
}

TEST(ReadoutLabel, ABolderFontSizesTheLabelAnew)
{
    QWidget parent;
    ReadoutLabel label(QStringLiteral("100%"), &parent);
    QFont font = label.font();
    font.setPointSize(font.pointSize() * 3);
    // Setting the font alone must resize the label, with no showValue in between. The size equals
    // the hint again, so a width kept from the old font does not linger.
    label.setFont(font);
    EXPECT_EQ(label.size(), label.sizeHint());
}

// The black text on white gives inkedColumns a clear threshold. The label keeps its width for the
// shorter text, so the test counts painted columns instead of comparing sizes. If the old value
// were left underneath, the second count could not fall below the first. grab() renders the parent
// without showing it.
TEST(ReadoutLabel, PaintsTheValueItShows)
{
    QWidget parent;
    parent.setStyleSheet(QStringLiteral("background: white"));
    parent.resize(200, 60);
    ReadoutLabel label(QStringLiteral("100%"), &parent);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    const int wide = inkedColumns(parent.grab().toImage());
    EXPECT_GT(wide, 0);

    label.showValue(QStringLiteral("1%"));
    const int narrow = inkedColumns(parent.grab().toImage());
    EXPECT_GT(narrow, 0);
    EXPECT_LT(narrow, wide) << "the new value is painted, not the old one";
}

} // namespace
