// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

struct ActionRecord;

/// One line that says what a record's action did, for tables: the written
/// parameter and its values, the calibration's factor, the noise figure.
class RecordSummary
{
public:
    static QString text(const ActionRecord &record);
};
