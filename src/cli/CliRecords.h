// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class ActionRecorder;
class SessionModel;

/// The records of one command: kept through the application's recorder
/// and store, and at the command's end stored, or left in the local copy
/// for the next run to deliver, which the user is told.
class CliRecords
{
public:
    /// How long a command waits at its end for its records to reach a server.
    static constexpr std::chrono::milliseconds Wait{5000};

    /// tell gets each line for standard error.
    explicit CliRecords(std::function<void(const QString &)> tell);
    ~CliRecords();

    /// Keeps every record that model reports from now on; several models
    /// (one a port) share the one store.
    void keep(SessionModel &model);

    /// Waits for the records to be stored; an interrupted command does not
    /// wait for the server. Says what is left for the next run.
    QCoro::Task<> close(bool interrupted);

private:
    std::function<void(const QString &)> m_tell;
    std::unique_ptr<ActionRecorder> m_recorder;
};
