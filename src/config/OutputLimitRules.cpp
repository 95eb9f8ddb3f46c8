// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputLimitRules.h"

#include "EntryText.h"
#include "NumberFormat.h"
#include "VoltsText.h"

#include <optional>

namespace OutputLimitRules {

namespace {

// The volts entries hold two decimals; the tolerance keeps a typed bound such
// as "4.20" equal to a model constant computed as 4.2 in another way.
constexpr double VoltsTolerance = 1e-9;

// Turns the entries for the top, bottom and dropout limits into output counts or an error message.
// checkVolts and checkPercent judge an entry for its Set button, while checkPercentExit judges the
// text of one percent entry and, when it fails, also supplies the text to put back. Nothing is
// stored between calls, so the caller passes in the opposite limit and the model's constants.
// Upper bounds in volts go through notAbove and include the bound itself, whereas top and bottom
// are compared strictly, so equal limits are refused.
bool notAbove(double volts, double bound)
{
    return volts <= bound + VoltsTolerance;
}

QString voltsBound(double volts)
{
    return NumberFormat::formatFixed(volts, 2);
}

LimitCheck invalid(const QString &message)
{
    return LimitCheck{LimitCheck::Outcome::Invalid, 0, message};
}

LimitCheck valid(qint32 counts)
{
    return LimitCheck{LimitCheck::Outcome::Valid, counts, {}};
}

} // namespace

double maxDropoutVolts(bool isTwoCoil)
{
    return isTwoCoil ? 4.2 : 4.56;
}

LimitCheck checkVolts(LimitRow row, const QString &text, const QString &otherText, const OutputModel &model)
{
    const std::optional<double> volts = VoltsText::parse(text);
    // A default LimitCheck carries DoesNotParse, which keeps an unreadable entry apart from a
    // readable one that is out of range.
    if (!volts)
        return {};
    // The counts leave this function only through valid(); a refused entry returns 0 counts beside
    // its message.
    const qint32 counts = EntryText::voltsToCounts(*volts, model.voltsPerCount);

    if (row == LimitRow::Dropout) {
        const double bound = maxDropoutVolts(model.isTwoCoil);
        // With the two-coil bound of 4.2, an entry of 4.20 passes and 4.21 is refused.
        if (!notAbove(*volts, bound))
            return invalid(QStringLiteral("Enter a value less than %1V").arg(voltsBound(bound)));
        return valid(counts);
    }

    const std::optional<double> other = VoltsText::parse(otherText);
    if (!other)
        return {};
    if (row == LimitRow::Top) {
        // With a bottom entry of 0.50, a top of 0.50 fails and 0.51 passes, as long as the model's
        // maximum is not below it.
        if (!notAbove(*volts, model.maxOutputVolts) || !(*other < *volts))
            return invalid(QStringLiteral("Enter a value greater than the bottom output limit and no greater than %1V")
                               .arg(voltsBound(model.maxOutputVolts)));
        return valid(counts);
    }
    if (!(*other > *volts))
        return invalid(QStringLiteral("Enter a value less than the top output limit."));
    return valid(counts);
}

LimitCheck checkPercent(LimitRow row, int topPosition, int bottomPosition, int dropoutPosition)
{
    // Up-down positions are already numbers, so the result is either Valid or Invalid and the
    // caller never has to re-read because of this check.
    switch (row) {
    case LimitRow::Top:
        if (topPosition <= bottomPosition)
            return invalid(QStringLiteral("Enter a value greater than the bottom output limit."));
        return valid(EntryText::percentToCounts(topPosition));
    case LimitRow::Bottom:
        if (bottomPosition >= topPosition)
            return invalid(QStringLiteral("Enter a value less than the top output limit."));
        return valid(EntryText::percentToCounts(bottomPosition));
    case LimitRow::Dropout:
        // Dropout has no opposite limit to be compared with, so it goes straight to the conversion
        // after the switch.
        break;
    }
    return valid(EntryText::percentToCounts(dropoutPosition));
}

PercentExitCheck checkPercentExit(LimitRow row, const QString &text, int otherPosition, qint32 storedCounts)
{
    // Each case tests number before it dereferences it, so unreadable text fails in the same way
    // as a number out of range.
    const std::optional<qint32> number = EntryText::parseDecimalInteger(text);
    bool ok = false;
    QString message;
    switch (row) {
    case LimitRow::Top:
        ok = number && *number > otherPosition;
        message = QStringLiteral("Enter a valid value greater than the bottom limit.");
        break;
    case LimitRow::Bottom:
        ok = number && *number < otherPosition;
        message = QStringLiteral("Enter a valid value less than the top limit.");
        break;
    case LimitRow::Dropout:
        ok = number && *number >= 0 && *number <= 100;
        message = QStringLiteral("Enter a valid value.");
        break;
    }
    if (ok)
        return {};
    // The restored text is derived from the stored counts, so the entry returns to the
    // configuration's value and not to the last thing typed.
    return PercentExitCheck{false, message, EntryText::percentText(storedCounts)};
}

} // namespace OutputLimitRules
