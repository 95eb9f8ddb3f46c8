// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QString>

struct Session;

/// "P&oll Sensor" on the Terminal page and "Test" on the Production page:
/// a bare carriage return, its reply shown in the history and the
/// production report, and logged; a user action of its own.
class SensorPoll
{
public:
    static inline const QString TimeoutMessage = QStringLiteral("Could not process command! (timeout)");

    explicit SensorPoll(Session &session);

    QCoro::Task<> run();

private:
    Session &m_session;
};
