// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataLine.h"

#include <gtest/gtest.h>

namespace {

// Feeds raw reply lines to parseDataLine and checks either the two integers it extracts or the
// text it reports as unconvertible. Each table row becomes one named test, and the single test
// body branches on whether the row carries offending text. Rows that expect an error leave both
// values at 0, and those zeros are not compared.
struct DataCase {
    const char *label;
    const char *packet;
    /// The two values, or the offending text of the conversion error.
    qint32 dataValue;
    qint32 secondValue;
    // A null pointer means the line must parse. An empty string is still a failure case, in which
    // the text that would not convert is itself empty, so the two must not be swapped.
    const char *offending;
};

class DataLineParse : public ::testing::TestWithParam<DataCase>
{
};

TEST_P(DataLineParse, ReadsBothFieldsOrNamesTheOffendingText)
{
    const DataCase &c = GetParam();
    const DataLine line = parseDataLine(QString::fromLatin1(c.packet));
    // This tests the pointer, not the text, so rows whose offending text is "" take the error
    // branch too.
    if (c.offending) {
        ASSERT_FALSE(line.isValid());
        EXPECT_EQ(*line.offendingText, QString::fromLatin1(c.offending));
        EXPECT_EQ(line.errorText(), QStringLiteral("'%1' is not a valid integer value").arg(QLatin1String(c.offending)));
    } else {
        ASSERT_TRUE(line.isValid()) << line.errorText().toStdString();
        EXPECT_EQ(line.DataValue, c.dataValue);
        EXPECT_EQ(line.secondValue, c.secondValue);
        EXPECT_TRUE(line.errorText().isEmpty());
    }
}

// The rows fix a positional format: trim the ends, split at the first comma, skip one character
// unread, then take up to four characters as the second number. So "5,+-012" gives "-012" and -12,
// while "7,,0012,9" skips the second comma and reads 12. A line with no comma is reported whole,
// as with "What?". The label becomes part of the test name, so it must be unique here and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, DataLineParse,
    ::testing::Values(
        DataCase{"PositiveValue", "123,+0456\r", 123, 456, nullptr},
        DataCase{"NegativeValue", "-40,+0012\r", -40, 12, nullptr},
        DataCase{"PlusSignedValue", "+7,+0000\r", 7, 0, nullptr},
        DataCase{"CharacterAfterCommaNotExamined", "5,X1234\r", 5, 1234, nullptr},
        DataCase{"SecondFieldMaySign", "5,+-012\r", 5, -12, nullptr},
        DataCase{"CharactersAfterTheFieldIgnored", "5,+0001,junk\r", 5, 1, nullptr},
        DataCase{"ShortSecondField", "5,+12\r", 5, 12, nullptr},
        DataCase{"LeadingControlsTrimmed", "\n\t 99,+0001 \r", 99, 1, nullptr},
        DataCase{"FirstCommaDecides", "7,,0012,9\r", 7, 12, nullptr},
        DataCase{"NoComma", "123\r", 0, 0, "123"},
        DataCase{"BadSecondField", "123,+12x4\r", 0, 0, "12x4"},
        DataCase{"MissingSecondField", "123,+\r", 0, 0, ""},
        DataCase{"NothingAfterComma", "123,\r", 0, 0, ""},
        DataCase{"EmptyFirstField", ",+0001\r", 0, 0, ""},
        DataCase{"BadFirstField", "12a,+0001\r", 0, 0, "12a"},
        DataCase{"HexIsNotDecimal", "0x1F,+0001\r", 0, 0, "0x1F"},
        DataCase{"InnerSpaceInFirstField", "1 2,+0001\r", 0, 0, "1 2"},
        DataCase{"FirstFieldBeyond32Bits", "2147483648,+0001\r", 0, 0, "2147483648"},
        DataCase{"LargestValue", "-2147483648,+0001\r", std::numeric_limits<qint32>::min(), 1, nullptr},
        DataCase{"DelIsNotTrimmed", "5,+001\x7F", 0, 0, "001\x7F"},
        DataCase{"BlankLine", " \r", 0, 0, ""},
        DataCase{"ErrorReply", "\rWhat?\r", 0, 0, "What?"}),
    [](const ::testing::TestParamInfo<DataCase> &info) { return std::string(info.param.label); });

struct RotaryLimitCase {
    const char *label;
    qint32 dataValue;
    qint32 expected;
};

class RotaryValue : public ::testing::TestWithParam<RotaryLimitCase> {};

TEST_P(RotaryValue, LimitedToTheOutput)
{
    EXPECT_EQ(rotaryDataValue(GetParam().dataValue), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, RotaryValue,
                         ::testing::Values(RotaryLimitCase{"AboveTop", 1500, 1023}, RotaryLimitCase{"BelowZero", -5, 0},
                                           RotaryLimitCase{"Top", 1023, 1023}, RotaryLimitCase{"Zero", 0, 0},
                                           RotaryLimitCase{"Inside", 512, 512}),
                         [](const auto &info) { return std::string(info.param.label); });

} // namespace
