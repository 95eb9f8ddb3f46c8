// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortOpener.h"

#include "LinkError.h"
#include "PromptService.h"
#include "SerialPort.h"

// Searches for a port that opens: the stored one first, or the user's choice when 0 is stored,
// then the probed range in ascending order. With no stored value the probing starts at once.
// Attempts go through tryOpen(), which turns a LinkError into false so that one bad port does not
// end the search. The same port object is renumbered for each attempt and is left open on the
// number returned.
QCoro::Task<std::optional<int>> PortOpener::openWorkingPort(SerialPort &port, std::optional<int> storedPort,
                                                            PromptService &prompts)
{
    if (storedPort) {
        if (*storedPort == 0) {
            if (const std::optional<int> chosen = co_await chooseAndOpen(port, prompts))
                co_return chosen;
        } else if (tryOpen(port, *storedPort)) {
            co_return *storedPort;
        }
    }
    for (int n = FirstProbedPort; n <= LastProbedPort; ++n) {
        // A stored port that failed above gets a second attempt here if it lies in the range and
        // is available.
        if (port.isPortAvailable(n) && tryOpen(port, n))
            co_return n;
    }
    co_return std::nullopt;
}

QList<int> PortOpener::availablePorts(const SerialPort &port)
{
    return port.availablePorts(FirstProbedPort, LastListedPort);
}

QCoro::Task<std::optional<int>> PortOpener::chooseAndOpen(SerialPort &port, PromptService &prompts)
{
    const QList<int> ports = availablePorts(port);
    QStringList names;
    for (const int n : ports)
        names << SerialPort::portName(n);
    const std::optional<int> choice = co_await prompts.choose(
        QStringLiteral("The configured serial port is not valid.\nPlease choose another port."),
        QStringLiteral("Select Port"), names);
    if (!choice)
        co_return std::nullopt;
    // The choice is a position in the list, not a port number: with ports 3 and 7 listed, choice 1
    // means port 7. This relies on names being built in the order of ports.
    const int n = ports.at(*choice);
    if (!tryOpen(port, n))
        co_return std::nullopt;
    co_return n;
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
