// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplyText.h"

#include <gtest/gtest.h>

using namespace ReplyText;

namespace {

// Blanks and carriage returns inside the text survive. DEL counts as a control here, whereas the
// live reply keeps it.
TEST(ReplyText, TrimControlsRemovesSpacesAndControlsAtBothEndsOnly)
{
    const struct {
        // A QString and not a C string, because one input starts with a NUL character that would
        // end a C string at once.
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("\r\n  abc \t\r"), QStringLiteral("abc")},
        {QStringLiteral("a b\rc"), QStringLiteral("a b\rc")},
        {QString(QChar(0)) + QStringLiteral("x") + QChar(0x7F), QStringLiteral("x")},
        {QStringLiteral(" \r\n\t"), QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(trimControls(c.in), c.out) << c.in.toStdString();
}

// Both ends are included, so 6 to 9 gives four characters. A range that runs past the nine
// characters is shortened, and one that starts behind them gives an empty text instead of failing.
TEST(ReplyText, PositionsCountFromOneAndGiveWhatExists)
{
    const QString text = QStringLiteral("2410,0204");
    EXPECT_EQ(positions(text, 1, 4), QStringLiteral("2410"));
    EXPECT_EQ(positions(text, 6, 9), QStringLiteral("0204"));
    EXPECT_EQ(positions(text, 8, 12), QStringLiteral("04"));
    EXPECT_TRUE(positions(text, 10, 12).isEmpty());
    EXPECT_EQ(positionsFrom(text, 6), QStringLiteral("0204"));
    EXPECT_TRUE(positionsFrom(text, 17).isEmpty());
}

// Signs, blanks and a 0x prefix are refused, so callers have to trim first. Eight digits fill all
// 32 bits, which makes FFFFFFFF read as -1; a ninth digit is refused.
TEST(ReplyText, ParseHexAcceptsOnlyHexDigits)
{
    const struct {
        QString in;
        std::optional<qint32> out;
    } cases[] = {
        {QStringLiteral("1F00"), 0x1F00},
        {QStringLiteral("ff"), 255},
        {QStringLiteral("0"), 0},
        {QStringLiteral("FFFFFFFF"), -1},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("1G"), std::nullopt},
        {QStringLiteral(" 12"), std::nullopt},
        {QStringLiteral("-1"), std::nullopt},
        {QStringLiteral("0x12"), std::nullopt},
        {QStringLiteral("123456789"), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseHex(c.in), c.out) << c.in.toStdString();
}

// A sign needs at least one digit after it. The limits of 32 bits are accepted exactly, and
// 2147483648, one above them, gives no value instead of wrapping. As with hex, no blank is
// skipped.
TEST(ReplyText, ParseDecimalAcceptsASignedIntegerAndNothingElse)
{
    const struct {
        QString in;
        std::optional<qint32> out;
    } cases[] = {
        {QStringLiteral("02"), 2},
        {QStringLiteral("-10"), -10},
        {QStringLiteral("+7"), 7},
        {QStringLiteral("2147483647"), 2147483647},
        {QStringLiteral("-2147483648"), std::numeric_limits<qint32>::min()},
        {QStringLiteral("2147483648"), std::nullopt},
        {QStringLiteral("xy"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("-"), std::nullopt},
        {QStringLiteral(" 4"), std::nullopt},
        {QStringLiteral("1.5"), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseDecimal(c.in), c.out) << c.in.toStdString();
}

} // namespace
