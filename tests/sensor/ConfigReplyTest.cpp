// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigReply.h"

#include <gtest/gtest.h>

namespace {

// "SSxx,MMFF,RRRR,SSSS,OOOO,TTTT,BBBB,AAAA,DDDD,HHHH,LLLL" and a CR.
QString reply(const char *head, std::initializer_list<const char *> fields)
{
    QString text = QString::fromLatin1(head);
    // Each field brings its own leading comma, so the head must not end in one. An empty field
    // leaves two commas in a row, and a short list gives a reply that ends early.
    for (const char *f : fields)
        text += u',' + QString::fromLatin1(f);
    return text + u'\r';
}

// With a config offset of 8192, which is 0x2000, the fields 2000, 2100 and 23FF stand for 0, 256
// and 1023.
const QString typical = reply("20AB,1001", {"1000", "2000", "2100", "23FF", "2000", "0100", "0200", "2300", "2100"});

// The result of accept is dereferenced unchecked, so the text passed here must have its comma in
// the fifth place. Values the reply does not supply come from previous.
SensorConfig read(const QString &text, const SensorTypeFlags &type, qint32 configOffset,
                  const SensorConfig &previous = {})
{
    return ConfigReply::read(*ConfigReply::accept(text), previous, type, configOffset);
}

// Acceptance looks only at the fifth character, so "20AB," passes with nothing behind it. The
// accepted text comes back without its trailing controls and spaces, here the one CR of the
// typical reply.
TEST(ConfigReplyAccept, NeedsACommaAtPositionFiveAsDelivered)
{
    EXPECT_EQ(ConfigReply::accept(typical), typical.chopped(1));
    EXPECT_EQ(ConfigReply::accept(QStringLiteral("20AB,\r\n ")), QStringLiteral("20AB,"));
    EXPECT_FALSE(ConfigReply::accept(QStringLiteral("20AB;1001")));
    EXPECT_FALSE(ConfigReply::accept(QStringLiteral("20AB")));
    EXPECT_FALSE(ConfigReply::accept(QString()));
    // The check comes before the trimming: a leading CR moves the comma.
    EXPECT_FALSE(ConfigReply::accept(u'\r' + typical));
}

// Only positional fields lose the offset: shift, output offset, top and bottom limit and the two
// switch points. Thus 0x2300 - 0x2000 gives 768 for the high switch point, while range, activator
// response and dropout level stay as sent. In the head, 20 is the system offset, 10 the mode byte
// and 01 the data filter.
TEST(ConfigReplyRead, LinearSensorHoldsPositionalFieldsRelativeToConfigOffset)
{
    const SensorConfig c = read(typical, {}, 8192);
    EXPECT_EQ(c.SystemOffset, 0x20);
    EXPECT_EQ(c.Mode.byte(), 0x10);
    EXPECT_EQ(c.DataFilter, 1);
    EXPECT_EQ(c.Range, 0x1000);
    EXPECT_EQ(c.Shift, 0);
    EXPECT_EQ(c.OutputOffset, 256);
    EXPECT_EQ(c.TopOutputLimit, 1023);
    EXPECT_EQ(c.BottomOutputLimit, 0);
    EXPECT_EQ(c.ActivatorResponse, 0x100);
    EXPECT_EQ(c.DropoutLevel, 0x200);
    EXPECT_EQ(c.HighProximityLevel, 768);
    EXPECT_EQ(c.LowProximityLevel, 256);
}

// 0x1F00 is 7936, and 7936 - 8192 = -256. The subtraction has to be signed, or the shift would
// turn into a huge count.
TEST(ConfigReplyRead, ShiftBelowConfigOffsetIsNegative)
{
    const QString text = reply("20AB,1001", {"1000", "1F00", "2000", "2000", "2000", "0000", "0000", "2000", "2000"});
    EXPECT_EQ(read(text, {}, 8192).Shift, -256);
}

// The filter is limited, not masked: 05 gives 3, where keeping the two low bits would give 1.
TEST(ConfigReplyRead, DataFilterAboveThreeReadsAsThree)
{
    const struct {
        const char *head;
        quint16 filter;
    } cases[] = {{"20AB,1000", 0}, {"20AB,1002", 2}, {"20AB,1003", 3}, {"20AB,1005", 3}, {"20AB,10FF", 3}};
    for (const auto &c : cases) {
        const QString text = reply(c.head, {"1000"});
        EXPECT_EQ(read(text, {}, 0).DataFilter, c.filter) << c.head;
    }
}

// 0xA5 is 1010 0101, so bits 0, 2, 5 and 7 are set. The flags are checked from the lowest bit
// upwards, which fixes the bit each one stands for.
TEST(ConfigReplyRead, ModeByteSetsTheEightFlags)
{
    const SensorConfig c = read(reply("20AB,A501", {"1000"}), {}, 0);
    EXPECT_TRUE(c.Mode.isSet(ModeFlags::OutputKind0));
    EXPECT_FALSE(c.Mode.isSet(ModeFlags::OutputKind1));
    EXPECT_TRUE(c.Mode.isSet(ModeFlags::ReverseOutput));
    EXPECT_FALSE(c.Mode.isSet(ModeFlags::StickyPosition));
    EXPECT_FALSE(c.Mode.isSet(ModeFlags::VeeOutput));
    EXPECT_TRUE(c.Mode.isSet(ModeFlags::ReverseSwitch));
    EXPECT_FALSE(c.Mode.isSet(ModeFlags::SwitchDefault));
    EXPECT_TRUE(c.Mode.isSet(ModeFlags::StickySwitch));
}

// Each part of the head fails by itself: G0 keeps 0x33 and YY keeps 2, but XX clears the mode byte
// although it was 0xFF. A bad head does not stop the fields behind it, so the range is still read.
TEST(ConfigReplyRead, DigitsThatAreNotHexKeepTheirValuesButFlagsAreCleared)
{
    SensorConfig previous;
    previous.SystemOffset = 0x33;
    previous.DataFilter = 2;
    previous.Mode.setByte(0xFF);
    const SensorConfig c = read(reply("G0AB,XXYY", {"1000"}), {}, 0, previous);
    EXPECT_EQ(c.SystemOffset, 0x33);
    EXPECT_EQ(c.DataFilter, 2);
    EXPECT_EQ(c.Mode.byte(), 0);
    EXPECT_EQ(c.Range, 0x1000);
}

// The nine values count up in the order of the reply's fields, so a kept value in an expected list
// shows which field it came from.
SensorConfig previousLinear()
{
    SensorConfig p;
    p.Range = 1;
    p.Shift = 2;
    p.OutputOffset = 3;
    p.TopOutputLimit = 4;
    p.BottomOutputLimit = 5;
    p.ActivatorResponse = 6;
    p.DropoutLevel = 7;
    p.HighProximityLevel = 8;
    p.LowProximityLevel = 9;
    return p;
}

// Reading stops at the first bad field, even when good ones follow: after XYZW the valid 0200 is
// ignored and the bottom limit stays 5. A truncated field that is still hex counts as good, so
// "01" gives 1 - 100 = -99.
TEST(ConfigReplyRead, AFieldThatFailsAndEveryFieldAfterItKeepTheStoredValue)
{
    // Deliberately not zero, to show that kept values are not offset a second time. Read values
    // are: 0x0164 is 356, which gives 256.
    const qint32 offset = 100;
    const struct {
        const char *label;
        QString text;
        std::array<qint32, 9> expected;
    } cases[] = {
        {"BadTopLimit",
         reply("20AB,1001", {"1000", "0164", "0165", "XYZW", "0200", "0300", "0400", "0500", "0600"}),
         {0x1000, 256, 257, 4, 5, 6, 7, 8, 9}},
        {"BadRange", reply("20AB,1001", {"10 0", "0164", "0165", "0166", "0200", "0300", "0400", "0500", "0600"}),
         {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"Truncated", QStringLiteral("20AB,1001,1000,0164,01"), {0x1000, 256, 1 - 100, 4, 5, 6, 7, 8, 9}},
        {"EmptyField", reply("20AB,1001", {"1000", "", "0165"}), {0x1000, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"NoFields", QStringLiteral("20AB,1001"), {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto &c : cases) {
        const SensorConfig r = read(c.text, {}, offset, previousLinear());
        // The order must match both the fields of the reply and the expected lists.
        const std::array<qint32, 9> got{r.Range,       r.Shift,        r.OutputOffset,
                                        r.TopOutputLimit, r.BottomOutputLimit, r.ActivatorResponse,
                                        r.DropoutLevel, r.HighProximityLevel, r.LowProximityLevel};
        EXPECT_EQ(got, c.expected) << c.label;
    }
}

// The offset of 8192 is passed in but must have no effect on a rotary type: 0x4000 stays 0x4000.
// For a reversed type each switch point becomes 16384 minus its value, so 4096 turns into 12288
// and 12288 into 4096, while the shift is left alone.
TEST(ConfigReplyRead, RotarySensorIsNotOffsetAndReversedTypesMirrorTheSwitchPoints)
{
    const QString text = reply("20AB,1001", {"2000", "4000", "0000", "0400", "0000", "0000", "0000", "1000", "3000"});
    const SensorTypeFlags forward{true, false, false, 32};
    const SensorTypeFlags reversed{true, true, false, 32};

    const SensorConfig f = read(text, forward, 8192);
    EXPECT_EQ(f.Shift, 0x4000);
    EXPECT_EQ(f.TopOutputLimit, 0x400);
    EXPECT_EQ(f.HighProximityLevel, 4096);
    EXPECT_EQ(f.LowProximityLevel, 12288);

    const SensorConfig r = read(text, reversed, 8192);
    EXPECT_EQ(r.Shift, 0x4000);
    EXPECT_EQ(r.HighProximityLevel, 12288);
    EXPECT_EQ(r.LowProximityLevel, 4096);
}

// The high point is read and mirrored: 16384 - 4096 = 12288. ZZZZ keeps the stored low point of
// 4096, which is in mirrored form already; mirroring it again would give 12288.
TEST(ConfigReplyRead, AKeptSwitchPointIsNotMirroredAgain)
{
    SensorConfig previous;
    previous.HighProximityLevel = 12288;
    previous.LowProximityLevel = 4096;
    const QString text = reply("20AB,1001", {"2000", "4000", "0000", "0400", "0000", "0000", "0000", "1000", "ZZZZ"});
    const SensorConfig r = read(text, {true, true, false, 32}, 0, previous);
    EXPECT_EQ(r.HighProximityLevel, 12288);
    EXPECT_EQ(r.LowProximityLevel, 4096);
}

} // namespace
