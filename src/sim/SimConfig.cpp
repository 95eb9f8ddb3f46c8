// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimConfig.h"

#include <cstring>

namespace {

// Maps "Cal" letters to parameters and writes the configuration as a line of fixed-width fields;
// hex() pads with zeros and keeps only the low digits, so no value can shift the fields after it.
QByteArray hex(unsigned value, int digits)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0').right(digits);
}

} // namespace

std::optional<SimConfig::Param> SimConfig::paramForLetter(char letter)
{
    // strchr() would also find the terminating null of Letters, hence the test for it.
    const char *at = letter == '#' || letter == '\0' ? nullptr : std::strchr(Letters, letter);
    if (!at)
        return std::nullopt;
    // Less one for "#": 'R' at index 1 becomes Range, 0.
    return static_cast<Param>(at - Letters - 1);
}

QByteArray SimConfig::toLine() const
{
    QByteArray line = hex(systemOffset, 2);
    line += systemSuffix.leftJustified(2, '0', true);
    line += ',';
    line += hex(modeByte, 2);
    line += hex(dataFilter, 2);
    for (quint16 value : params) {
        line += ',';
        line += hex(value, 4);
    }
    return line;
}
