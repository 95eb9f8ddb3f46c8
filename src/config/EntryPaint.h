// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

/// The change marking's colours: an entry whose text differs from the stored
/// value has a red background, otherwise the normal window colour.
namespace EntryPaint {

void paint(QLineEdit *entry, bool red);
void paintNormal(QLineEdit *entry);
bool isPaintedRed(const QLineEdit *entry);

} // namespace EntryPaint
