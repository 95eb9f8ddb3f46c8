// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandEcho.h"

namespace CommandEcho {

bool isEchoed(QStringView commandText)
{
    // Against the one-character "0" only the first character decides, and a
    // text that starts with "0" is greater when anything follows it. Every
    // encoding of a character above "0" also starts with a byte above it.
    if (commandText.isEmpty())
        return false;
    const char16_t first = commandText.front().unicode();
    return first > u'0' || (first == u'0' && commandText.size() > 1);
}

} // namespace CommandEcho
