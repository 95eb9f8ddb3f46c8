// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <optional>

/// An entry for an output voltage, masked to one digit, a point and two
/// digits; unfilled positions show as "_".
class VoltsEntry : public QLineEdit
{
    Q_OBJECT

public:
    /// The input mask of every volts entry.
    static constexpr const char *Mask = "9.99;_";

    explicit VoltsEntry(QWidget *parent = nullptr);

    /// The entered volts; nothing while the entry is incomplete or empty.
    std::optional<double> volts() const;
};
