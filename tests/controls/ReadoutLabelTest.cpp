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
            if (qGray(image.pixel(x, y)) < 128) {
                ++columns;
                // One dark pixel is enough, so a column counts once however much ink it holds.
                break;
            }
        }
    }
    return columns;
}

// The size only ratchets up: "100%" widens the label made for "%", and "7%" afterwards leaves it
// at that width.
TEST(ReadoutLabel, GrowsForAWiderValueAndKeepsItsSizeForANarrowerOne)
{
    QWidget parent;
    ReadoutLabel label(QStringLiteral("%"), &parent);
    const QSize first = label.size();
    EXPECT_EQ(first, label.sizeHint());

    label.showValue(QStringLiteral("100%"));
    EXPECT_EQ(label.text(), QStringLiteral("100%"));
    const QSize widest = label.size();
    EXPECT_GT(widest.width(), first.width());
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
    label.setFont(font);
    // The new font alone must bring the size back to the hint; showValue() is not called in
    // between.
    EXPECT_EQ(label.size(), label.sizeHint());
}

/// A readout showing "100%" on a white parent.
class ReadoutOnWhite : public ::testing::Test
{
protected:
    ReadoutOnWhite()
    {
        parent.setStyleSheet(QStringLiteral("background: white"));
        parent.resize(200, 60);
    }

    // Changes the text colour alone, on a copy of the label's current palette.
    void setInk(QRgb colour)
    {
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, colour);
        label.setPalette(palette);
    }

    // Must be declared before the label: members are destroyed in reverse order, so the label
    // detaches itself before its parent goes. The other way round, the parent would delete a child
    // that is not on the heap.
    QWidget parent;
    ReadoutLabel label{QStringLiteral("100%"), &parent};
};

TEST_F(ReadoutOnWhite, PaintsTheValueItShows)
{
    setInk(qRgb(0, 0, 0));
    // The parent is grabbed, not the label, so the ink is measured against the white background;
    // grab() renders without the window being shown.
    const int wide = inkedColumns(parent.grab().toImage());
    EXPECT_GT(wide, 0);

    label.showValue(QStringLiteral("1%"));
    const int narrow = inkedColumns(parent.grab().toImage());
    EXPECT_GT(narrow, 0);
    EXPECT_LT(narrow, wide) << "the new value is painted, not the old one";
}

// Counts exact matches only, so a blended edge pixel belongs to no colour.
int pixelsOf(const QImage &image, QRgb colour)
{
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            found += image.pixel(x, y) == colour;
    return found;
}

// The pictures kept for earlier values are drawn in the colour of their
// time: a readout greyed out (its window disabled while a test samples) or
// given another colour shows a value it showed before in the new colour.
TEST_F(ReadoutOnWhite, AValueShownAgainAfterANewColourIsInTheNewColour)
{
    QFont font = label.font();
    // Without smoothing, the glyph pixels carry the pure ink colour, which the exact counts below
    // rely on.
    font.setStyleStrategy(QFont::NoAntialias);
    label.setFont(font);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb red = qRgb(255, 0, 0);
    setInk(black);
    label.showValue(QStringLiteral("42%"));
    const int inked = pixelsOf(parent.grab().toImage(), black);
    ASSERT_GT(inked, 0);
    // Takes "42%" off the label, so that showing it later is a return to an earlier value.
    label.showValue(QStringLiteral("7%"));

    setInk(red);
    label.showValue(QStringLiteral("42%"));
    const QImage shown = parent.grab().toImage();
    EXPECT_EQ(pixelsOf(shown, black), 0) << "the picture kept from before";
    // An equal count means that the same glyphs were drawn again, with only their colour changed.
    EXPECT_EQ(pixelsOf(shown, red), inked);
}

} // namespace
