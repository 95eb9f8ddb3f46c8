// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

/// Who the simulated sensor says it is in its reply to "V".
struct SimIdentity {
    QByteArray firmware = QByteArrayLiteral("2410");
    QByteArray version = QByteArrayLiteral("0204");
    QByteArray coils = QByteArrayLiteral("02");
    QByteArray typeCode = QByteArrayLiteral("AAB");
    QByteArray sensorId = QByteArrayLiteral("123456");

    /// "FFFF,VVVV,CCTTT,id": firmware at 1-4, version at 6-9, coils at
    /// 11-12, type code at 13-15, identification text from 17.
    QByteArray longLine() const
    {
        return firmware + ',' + version + ',' + coils + typeCode + ',' + sensorId;
    }

    /// "v.vv id": the version as digits with a full stop at position 2,
    /// a space, then the identification text.
    QByteArray shortLine() const
    {
        const QByteArray digits = version.right(3).rightJustified(3, '0');
        return digits.left(1) + '.' + digits.mid(1) + ' ' + sensorId;
    }
};
