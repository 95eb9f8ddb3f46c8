// SPDX-License-Identifier: GPL-3.0-or-later
#include "VoltsEntry.h"

#include "VoltsText.h"

// Applies the volts mask and parses displayText, which keeps blanks that text drops.
VoltsEntry::VoltsEntry(QWidget *parent)
    : QLineEdit(parent)
{
    setInputMask(QLatin1String(Mask));
}

std::optional<double> VoltsEntry::volts() const
{
    return VoltsText::parse(displayText());
}
