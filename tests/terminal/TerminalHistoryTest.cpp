// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalHistory.h"

#include <gtest/gtest.h>

namespace {

// Checks how history lines become display rows and how a history is kept within its limit. The
// parameterised cases put one fixed line, stamped with this time, through render and rowCount, so
// the count has to agree with the rows. The other tests call hexadecimal directly or fill a
// history of their own, where append splits the text and a separate trim hands back what it drops.
const QTime At(14, 3, 7, 250);

struct RenderCase {
    const char *label;
    // The stamp flag comes first, the bytes flag second: {true, false} puts "14:03:07.250 " before
    // the text and adds no row.
    TerminalHistory::View view;
    QByteArray reply;
    QStringList rows;
};

std::ostream &operator<<(std::ostream &os, const RenderCase &c)
{
    return os << c.label;
}

class Render : public ::testing::TestWithParam<RenderCase>
{
};

TEST_P(Render, ShowsTheLineAsTheViewAsks)
{
    const TerminalHistory::Line line{At, QStringLiteral("2410,0204"), GetParam().reply};
    EXPECT_EQ(TerminalHistory::render(line, GetParam().view), GetParam().rows);
    EXPECT_EQ(TerminalHistory::rowCount(line, GetParam().view), GetParam().rows.size());
}

// With both flags on, the bytes start in column 15: 12 characters of stamp, one blank, and the
// indent of two that the unstamped case shows as well.
INSTANTIATE_TEST_SUITE_P(
    TerminalHistory, Render,
    ::testing::Values(
        RenderCase{"Plain", {false, false}, "2410,0204\r", {"2410,0204"}},
        RenderCase{"Timestamped", {true, false}, "2410,0204\r", {"14:03:07.250 2410,0204"}},
        RenderCase{"BytesBeneathTheReply",
                   {false, true},
                   "2410,0204\r",
                   {"2410,0204", "  32 34 31 30 2C 30 32 30 34 0D  2410,0204<CR>"}},
        RenderCase{"BytesLineUpUnderTheTimestampedText",
                   {true, true},
                   "\n24\r",
                   {"14:03:07.250 2410,0204", "               0A 32 34 0D  <LF>24<CR>"}},
        RenderCase{"ALineThatIsNoReplyHasNoBytes", {true, true}, "", {"14:03:07.250 2410,0204"}}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(TerminalHistoryBytes, NamesEveryCharacterWithoutAGlyph)
{
    // The first array needs its explicit length, as it begins with a zero byte and would otherwise
    // be taken as empty. No bytes at all still leave the two blanks that part the codes from the
    // characters.
    const struct {
        QByteArray bytes;
        const char *shown;
    } cases[] = {
        {QByteArray("\x00\x07\x1B\x1F", 4), "00 07 1B 1F  <NUL><BEL><ESC><US>"},
        {"\x7F\x85\xA0", "7F 85 A0  <DEL><85>\u00A0"},
        {"A\xE9", "41 E9  A\u00E9"},
        {"", "  "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TerminalHistory::hexadecimal(c.bytes), QString::fromUtf8(c.shown)) << c.shown;
}

TEST(TerminalHistoryLines, ATextIsSplitAsAViewSplitsItAndTheReplyGoesWithItsLastLine)
{
    TerminalHistory history(100);
    // The pair \r\n counts as one break, a lone \n or \r as one each, which gives four lines.
    EXPECT_EQ(history.append(QStringLiteral("a\r\nb\nc\rd"), "raw", At), 4);
    EXPECT_EQ(history.texts(), QStringList({"a", "b", "c", "d"}));
    EXPECT_TRUE(history.lines()[0].reply.isEmpty());
    EXPECT_EQ(history.lines()[3].reply, QByteArray("raw"));
    // A null text still adds one empty line.
    EXPECT_EQ(history.append(QString(), {}, At), 1);
    EXPECT_EQ(history.texts().constLast(), QString());
}

TEST(TerminalHistoryLines, TrimmingDropsTheOldestBeyondTheLimit)
{
    TerminalHistory history(3);
    for (const char *text : {"1", "2", "3", "4\n5"})
        history.append(QString::fromLatin1(text), {}, At);
    // The last append brings two lines, so five stand against a limit of three until trim removes
    // "1" and "2", oldest first.
    const std::vector<TerminalHistory::Line> dropped = history.trim();
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].text, QStringLiteral("1"));
    EXPECT_EQ(dropped[1].text, QStringLiteral("2"));
    EXPECT_EQ(history.texts(), QStringList({"3", "4", "5"}));
    EXPECT_TRUE(history.trim().empty());

    // Lowering the limit drops nothing by itself; the next trim returns the two lines now too
    // many.
    history.setLimit(1);
    EXPECT_EQ(history.trim().size(), 2u);
    EXPECT_EQ(history.texts(), QStringList{"5"});
}

} // namespace
