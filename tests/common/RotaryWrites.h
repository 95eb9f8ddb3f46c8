// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ParameterWrite.h"

#include <QList>

/// The five writes that program a rotary sensor's travel, in the order they
/// go out.
inline QList<ParameterWrite> rotaryWrites(qint32 range, qint32 shift, qint32 top, qint32 bottom, qint32 offset)
{
    return {{QStringLiteral("CalR"), range},
            {QStringLiteral("CalS"), shift},
            {QStringLiteral("CalT"), top},
            {QStringLiteral("CalB"), bottom},
            {QStringLiteral("CalO"), offset}};
}
