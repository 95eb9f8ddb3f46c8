// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

/// The text of a volts entry: one digit, a point and two digits ("4.20").
struct VoltsText {
    /// The number in a complete volts text; nothing for an incomplete,
    /// empty or otherwise malformed one. The one parser of every volts
    /// entry. The point is "." whatever the regional settings say.
    static std::optional<double> parse(const QString &text);

    /// Volts in fixed notation with two decimals, as the entries show them.
    static QString format(double volts);
};
