// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

/// The three output settings that are entered in volts or in percent.
enum class LimitRow { Top, Bottom, Dropout };

/// What the sensor model contributes to checking a volts entry.
struct OutputModel {
    double voltsPerCount = 0.0;
    double maxOutputVolts = 0.0;
    bool isTwoCoil = false;
};

/// The outcome of checking an output-limit entry for its Set button.
struct LimitCheck {
    enum class Outcome {
        Valid,        ///< write counts
        Invalid,      ///< show message titled "Error"; nothing is sent
        DoesNotParse, ///< nothing is sent; the caller re-reads the sensor
    };
    Outcome outcome = Outcome::DoesNotParse;
    qint32 counts = 0;
    QString message;

    bool isValid() const { return outcome == Outcome::Valid; }
};

/// The outcome of leaving a percent entry.
struct PercentExitCheck {
    bool valid = true;
    QString message;
    /// The stored field in percent, put back into the entry when invalid.
    QString restoredText;
};

/// The rules of the output-limit setters and of the percent entries: which
/// entries are valid, the messages, and the conversion to output counts.
namespace OutputLimitRules {

/// The volts entry of a row, as the masked entry shows it (an unfilled
/// position as "_"). For top and bottom, otherText is the opposite
/// limit's volts entry (bottom for the top row, top for the bottom row) and
/// is ignored for dropout. An opposite entry that does not parse cannot be
/// compared, so it takes the same path as the row's own entry.
LimitCheck checkVolts(LimitRow row, const QString &text, const QString &otherText, const OutputModel &model);

/// The percent row, from the up-down positions of the top and bottom rows
/// (for dropout, dropoutPosition is used and any position is valid).
LimitCheck checkPercent(LimitRow row, int topPosition, int bottomPosition, int dropoutPosition);

/// Leaving a percent entry: the top must exceed the bottom up-down, the
/// bottom must stay below the top up-down, the dropout lie within 0 to 100.
/// otherPosition is the opposite row's up-down (ignored for dropout);
/// storedCounts is the row's configuration field.
PercentExitCheck checkPercentExit(LimitRow row, const QString &text, int otherPosition, qint32 storedCounts);

/// The most dropout volts the sensor accepts; its own constant, not the
/// output's maximum.
double maxDropoutVolts(bool isTwoCoil);

} // namespace OutputLimitRules
