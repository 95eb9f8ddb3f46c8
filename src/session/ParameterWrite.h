// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

/// One single-parameter write: the command prefix ("CalR") and the value
/// whose low 16 bits go out as four hexadecimal digits.
struct ParameterWrite {
    QString prefix;
    qint32 value = 0;

    bool operator==(const ParameterWrite &) const = default;
};
