// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds any bytes as a switch-poll reply for each sensor orientation.
#include "FuzzCheck.h"
#include "SwitchReadingReply.h"

// Parses the same bytes, once as Latin-1 and once as UTF-8, under all four settings of the two
// flags, and checks that only both flags together change the result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (const QString &text : {latin1Text(data, size), utf8Text(data, size)}) {
        const auto plain = SwitchReadingReply::parse(text, false, false);
        const auto reversed = SwitchReadingReply::parse(text, true, true);
        FUZZ_CHECK(plain.has_value() == reversed.has_value());
        FUZZ_CHECK(SwitchReadingReply::parse(text, true, false) == plain);
        FUZZ_CHECK(SwitchReadingReply::parse(text, false, true) == plain);
        if (!plain)
            continue;
        FUZZ_CHECK(plain->OrientedSwitchReading == plain->SwitchReading);
        FUZZ_CHECK(plain->historyLine == QString::number(plain->SwitchReading));
        FUZZ_CHECK(reversed->SwitchReading == plain->SwitchReading);
        // Both values are widened to 32 bits before the sum: a reading of 1000 must come back as
        // 15384.
        FUZZ_CHECK(quint32(reversed->OrientedSwitchReading) + quint32(plain->SwitchReading) == 16384u);
    }
    return 0;
}
