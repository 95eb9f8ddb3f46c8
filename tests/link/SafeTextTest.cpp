// SPDX-License-Identifier: GPL-3.0-or-later
#include "SafeText.h"

#include <gtest/gtest.h>

namespace {

// Checks that control characters are written as a backslash, an x and two hex digits, and that
// long text is cut to a limit. Each EscapeCase row goes through escaped, which encodes line feeds
// too, and through escapedLines, which keeps them.
struct EscapeCase {
    const char *label;
    QString text;
    QString escaped;
    QString escapedLines;
};

class SafeTextEscape : public ::testing::TestWithParam<EscapeCase>
{
};

TEST_P(SafeTextEscape, WritesEveryControlCharacterAsItsCode)
{
    const EscapeCase &c = GetParam();
    EXPECT_EQ(SafeText::escaped(c.text), c.escaped);
    EXPECT_EQ(SafeText::escapedLines(c.text), c.escapedLines);
    // Once is enough: made safe again, the text stays as it is.
    EXPECT_EQ(SafeText::escaped(SafeText::escaped(c.text)), c.escaped);
}

// A carriage return is encoded in both forms. A backslash is left alone: doubling it would make a
// second pass change the text again.
INSTANTIATE_TEST_SUITE_P(
    Texts, SafeTextEscape,
    ::testing::Values(
        EscapeCase{"Plain", QStringLiteral("AAB 123456"), QStringLiteral("AAB 123456"), QStringLiteral("AAB 123456")},
        EscapeCase{"Escape", QStringLiteral("12\x1b[2J34"), QStringLiteral("12\\x1b[2J34"),
                   QStringLiteral("12\\x1b[2J34")},
        EscapeCase{"LineBreaks", QStringLiteral("a\r\nb\n"), QStringLiteral("a\\x0d\\x0ab\\x0a"),
                   QStringLiteral("a\\x0d\nb\n")},
        EscapeCase{"NulDeleteAndC1", QString(QChar(0)) + QChar(0x7F) + QChar(0x9B) + u'x',
                   QStringLiteral("\\x00\\x7f\\x9bx"), QStringLiteral("\\x00\\x7f\\x9bx")},
        EscapeCase{"BackslashAndLettersKept", QStringLiteral("C:\\x \u00e9\u2026"), QStringLiteral("C:\\x \u00e9\u2026"),
                   QStringLiteral("C:\\x \u00e9\u2026")}),
    [](const auto &info) { return std::string(info.param.label); });

// The limit applies to the escaped text and includes the mark. "ab" and an escape character make 2
// + 4 = 6, over a limit of 5, and the code is dropped whole.
TEST(SafeTextBounded, CutsALongTextAndMarksTheCut)
{
    EXPECT_EQ(SafeText::bounded(QStringLiteral("abc"), 3), QStringLiteral("abc"));
    EXPECT_EQ(SafeText::bounded(QStringLiteral("abcd"), 3), QStringLiteral("ab\u2026"));
    // Escaped, this is 8 + 1100 = 1108 characters, enough to be cut at the default limit.
    const QString flood = QStringLiteral("\x1b[31m") + QString(1100, u'x');
    const QString kept = SafeText::bounded(flood);
    EXPECT_TRUE(kept.startsWith(QStringLiteral("\\x1b[31mx"))) << kept.toStdString();
    EXPECT_TRUE(kept.endsWith(QChar(0x2026)));
    EXPECT_EQ(kept.size(), SafeText::RecordFieldLength);
    // A code is never cut in half.
    EXPECT_EQ(SafeText::bounded(QStringLiteral("ab\x1b"), 5), QStringLiteral("ab\u2026"));
    EXPECT_EQ(SafeText::bounded(kept), kept) << "a bounded text stays as it is";
}

} // namespace
