// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppSettings.h"
#include "CommandLine.h"
#include "HandlerGuard.h"
#include "ProgramSettings.h"
#include "ConsoleCommands.h"
#include "PortFactory.h"
#include "PortMap.h"
#include "PortOpener.h"
#include "SimOptions.h"
#include "SimSensorType.h"
#include "SimulatedPort.h"
#include "StationOpener.h"
#include "TFrmStation.h"
#include "TFrmMain.h"
#include "TFrmSplash.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// Turns the command line into either a console run or the windowed program. The choice is made
// before any application object exists, so a console run gets a plain QCoreApplication and needs
// no display. In the windowed run the splash and the main window are created first; the event loop
// then runs startUp, which hands the port to FormCreate. The portOpened signal starts the splash
// timer, and the splash's last tick calls finishStartup on the main window.
void setNames()
{
    useProgramSettings();
    QCoreApplication::setApplicationVersion(QStringLiteral(VERROLINK_VERSION));
}

/// Keeps a typed word off the screen while it is read from a terminal.
class EchoOff
{
public:
    explicit EchoOff(bool wanted)
    {
#ifdef Q_OS_UNIX
        // Piped input and unreadable terminal settings are left alone; m_saved holds real settings
        // only once tcgetattr has succeeded.
        if (wanted && isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &m_saved) == 0) {
            termios quiet = m_saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            m_active = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
            if (m_active)
                std::fputs("Advanced-mode word: ", stderr);
        }
#else
        Q_UNUSED(wanted);
#endif
    }
    ~EchoOff()
    {
#ifdef Q_OS_UNIX
        if (m_active) {
            tcsetattr(STDIN_FILENO, TCSANOW, &m_saved);
            // Enter is normally not echoed either, so the prompt's line is ended here.
            std::fputs("\n", stderr);
        }
#endif
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
#ifdef Q_OS_UNIX
    termios m_saved{};
#endif
    bool m_active = false;
};

int runConsole(int argc, char **argv, const CommandLine &commandLine)
{
    QCoreApplication app(argc, argv);
    setNames();
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Must stay a named local: echo stays off until ConsoleCommands::run returns, then the
    // destructor restores it.
    EchoOff echoOff(commandLine.setAdvancedWord && commandLine.error.isEmpty());
    return ConsoleCommands::run(commandLine, in, out, err);
}

std::unique_ptr<SerialPort> makePort(const CommandLine &commandLine, SimOptions simOptions)
{
    if (!commandLine.simulate)
        return PortFactory::createMapped();
    auto port = std::make_unique<SimulatedPort>();
    // The type on the command line wins over one in the environment.
    if (!commandLine.simulateType.isEmpty())
        simOptions.typeCode = commandLine.simulateType.toLatin1();
    simOptions.applyTo(*port);
    return port;
}

/// The main window's start-up on the port; without a working port the
/// application ends once the user has read why.
QCoro::Task<> startUp(TFrmMain &window, QPointer<TFrmSplash> &splash, std::unique_ptr<SerialPort> port)
{
    bool started = false;
    // co_await is not allowed inside a catch block, so the text is carried out and shown below,
    // with started still false.
    std::optional<QString> failure;
    try {
        started = co_await window.FormCreate(std::move(port));
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure)
        co_await window.prompts().errorReportShown(*failure);
    if (!started) {
        delete splash.data();
        // Takes effect because startUp runs inside the event loop; main then returns 1.
        QCoreApplication::exit(1);
        co_return;
    }
    window.show();
    // Showing the main window could cover the splash, which may already have closed itself during
    // FormCreate.
    if (splash)
        splash->raise();
}

/// The port named on the command line takes the kept port's number (the
/// first probed one when none is kept) for this run only: it goes first in
/// the port map's environment, which the settings do not override, so
/// nothing is written and the next run is as before.
void usePortForThisRun(const QString &name)
{
    const std::optional<int> kept = AppSettings::openDefault()->storedPort();
    const int n = kept && *kept >= PortOpener::FirstProbedPort ? *kept : PortOpener::FirstProbedPort;
    qputenv(PortMap::EnvironmentVariable,
            PortMap::withPortFirst(qEnvironmentVariable(PortMap::EnvironmentVariable), n, name).toLocal8Bit());
}

/// The station window alone, without the main window.
int runStation(QApplication &app, const CommandLine &commandLine)
{
    QList<StationPort> ports;
    for (const QString &name : commandLine.stationPorts)
        ports << *StationPort::parse(name);
    QPointer<TFrmStation> window = StationOpener::open(ports);
    const int code = app.exec();
    // The loop has ended before a deferred delete: the records still on
    // their way are written here.
    delete window.data();
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine commandLine = CommandLine::parse(arguments);
    if (commandLine.simulate && !commandLine.simulateType.isEmpty()
        && !SimSensorType::find(commandLine.simulateType.toLatin1()))
        commandLine.error = QStringLiteral("Unknown sensor type code: %1").arg(commandLine.simulateType);
    const SimOptions simOptions = commandLine.simulate ? SimOptions::fromEnvironment() : SimOptions();
    if (commandLine.error.isEmpty())
        commandLine.error = simOptions.error;
    if (commandLine.isConsoleRun())
        return runConsole(argc, argv, commandLine);

    QApplication app(argc, argv);
    setNames();
    if (!commandLine.port.isEmpty())
        usePortForThisRun(commandLine.port);
    // Numbers read "1,234.5" whatever the desktop's regional settings.
    QLocale::setDefault(QLocale::c());

    if (commandLine.station)
        return runStation(app, commandLine);

    TFrmMain *mainWindow = nullptr;
    QPointer<TFrmSplash> splash = new TFrmSplash([&mainWindow] {
        if (mainWindow)
            runGuarded(mainWindow->prompts(), mainWindow->finishStartup());
    });
    splash->show();

    TFrmMain window;
    mainWindow = &window;
    // Until the first detection has run, messages must be seen over the splash.
    window.prompts().setKeepAbove(true);
    QObject::connect(&window, &TFrmMain::portOpened, splash.data(), &TFrmSplash::startTimer);
    // Start-up runs once the loop does, so the splash is on screen first.
    QTimer::singleShot(0, &window, [&window, &splash, port = makePort(commandLine, simOptions)]() mutable {
        runGuarded(window.prompts(), startUp(window, splash, std::move(port)));
    });
    return app.exec();
}
