// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ActionRecord.h"

#include <QList>
#include <QMutex>
#include <QString>

/// The records the keeper could not write by the time it ended, and why:
/// handed from the keeper's thread to the store's owner, who keeps them
/// elsewhere or lets them go.
struct RecordLeftovers {
    QMutex mutex;
    QList<ActionRecord> records; // guarded by mutex
    QString problem;             // guarded by mutex
};
