// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class PromptService;
class SerialPort;

/// Finds a working serial port at start-up: the stored one, else the first
/// of ports 1 to 20 that is available and opens.
class PortOpener
{
public:
    static constexpr int FirstProbedPort = 1;
    static constexpr int LastProbedPort = 20;
    /// The ports a user may choose from.
    static constexpr int LastListedPort = 50;

    /// Leaves port open on the port it returns; nothing when none opened.
    /// A stored port 0 names no port: the user chooses one of the available
    /// ports ("Select Port"); a cancelled choice, or a chosen port that does
    /// not open, counts as a failed open and probing follows.
    static QCoro::Task<std::optional<int>> openWorkingPort(SerialPort &port, std::optional<int> storedPort,
                                                           PromptService &prompts);

    /// The first status-bar panel: " COM3 8 None 1 19200", without "COMn " for port 0.
    static QString portSettingsText(int portNumber, int dataBits, const QString &parity, int stopBits,
                                    int baudRate);

    /// The numbers of the available ports among 1 to LastListedPort.
    static QList<int> availablePorts(const SerialPort &port);

private:
    static bool tryOpen(SerialPort &port, int n);
    static QCoro::Task<std::optional<int>> chooseAndOpen(SerialPort &port, PromptService &prompts);
};
