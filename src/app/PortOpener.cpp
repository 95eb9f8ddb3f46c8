// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortOpener.h"

#include "LinkError.h"
#include "PromptService.h"
#include "SerialPort.h"

std::optional<int> PortOpener::openWorkingPort(SerialPort &port, std::optional<int> storedPort,
                                               PromptService &prompts)
{
    if (storedPort) {
        if (*storedPort == 0) {
            prompts.message(QStringLiteral("The configured serial port is not valid.\n"
                                           "Please choose another port."),
                            QStringLiteral("Select Port"));
        } else if (tryOpen(port, *storedPort)) {
            return *storedPort;
        }
    }
    for (int n = FirstProbedPort; n <= LastProbedPort; ++n) {
        if (port.isPortAvailable(n) && tryOpen(port, n))
            return n;
    }
    return std::nullopt;
}

bool PortOpener::tryOpen(SerialPort &port, int n)
{
    try {
        port.setPortNumber(n);
        port.open();
        return port.isOpen();
    } catch (const LinkError &) {
        // A port that will not open is simply not the one to use.
        return false;
    }
}

QString PortOpener::portSettingsText(int portNumber, int dataBits, const QString &parity, int stopBits,
                                     int baudRate)
{
    QString text = QStringLiteral(" ");
    if (portNumber != 0)
        text += SerialPort::portName(portNumber) + QLatin1Char(' ');
    text += QStringLiteral("%1 %2 %3 %4").arg(dataBits).arg(parity).arg(stopBits).arg(baudRate);
    return text;
}
