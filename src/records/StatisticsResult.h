// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// What a read of the statistics brought back: the figures, or why there
/// are none.
template<typename T>
struct StatisticsResult {
    T value{};
    /// Where the figures came from when it is not where they were asked.
    QString note;
    /// Why they could not be read; empty when they were.
    QString error;

    bool ok() const { return error.isEmpty(); }
};
