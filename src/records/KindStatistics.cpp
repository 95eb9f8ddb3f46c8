// SPDX-License-Identifier: GPL-3.0-or-later
#include "KindStatistics.h"

#include "ActionRecord.h"

// Works out the share of passed records and a readable title, falling back to the stored name for
// an unknown kind.
std::optional<double> KindStatistics::yield() const
{
    return yield(pass, records, done);
}

std::optional<double> KindStatistics::yield(qint64 pass, qint64 records, qint64 done)
{
    // No records at all also ends here, so the division never meets zero.
    if (records - done <= 0)
        return std::nullopt;
    return double(pass) / double(records);
}

QString KindStatistics::title() const
{
    if (const auto known = ActionRecord::kindFromName(kind))
        return ActionRecord::kindTitle(*known);
    return kind;
}
