// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineTrim.h"

#include "ReplyText.h"

namespace LineTrim {

namespace {

bool isTrimmed(QChar c)
{
    // Compares the character code, so a no-break space (160) stays.
    return c.unicode() <= 32;
}

} // namespace

QString trimmed(QStringView text)
{
    return ReplyText::trimmedBy(text, isTrimmed);
}

// The view points into text's characters, which must outlive it.
QStringView trimmedView(QStringView text)
{
    return ReplyText::trimmedViewBy(text, isTrimmed);
}

} // namespace LineTrim
