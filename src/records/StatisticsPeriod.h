// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

/// A period the statistics view offers: the last so many whole days (UTC),
/// today included, or every record.
struct StatisticsPeriod {
    QString title;
    /// 0: every record.
    int days = 0;

    /// "Last 7 days" first: a week is what a shift looks back on.
    static QList<StatisticsPeriod> choices();
    /// The period's first millisecond when it is nowMs; nothing for every record.
    std::optional<qint64> sinceMs(qint64 nowMs) const;
};
