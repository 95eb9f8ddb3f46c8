// SPDX-License-Identifier: GPL-3.0-or-later
#include "StationOpener.h"

#include "AppSettings.h"
#include "RecordStore.h"
#include "SettingsError.h"
#include "Station.h"
#include "TFrmStation.h"

#include <QAction>

// Opens the station window from a menu item and keeps at most one open that way. A click raises
// the window already there or gets a new one from open(). The QPointer m_window turns null when a
// closed window deletes itself, so the next click opens a fresh one.
StationOpener::StationOpener(QAction &item, QObject *parent)
    : QObject(parent)
    , m_item(item)
{
    connect(&m_item, &QAction::triggered, this, &StationOpener::ProductionStationClick);
}

StationOpener::~StationOpener()
{
    // The window is created without a parent, so nothing else would delete it here; deleting null
    // does nothing.
    delete m_window.data();
}

void StationOpener::ProductionStationClick()
{
    if (m_window) {
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    m_window = open({});
}

TFrmStation *StationOpener::open(const QList<StationPort> &ports)
{
    StartupValues values;
    QString missing;
    try {
        AppSettings::openDefault()->readStartupValues(values);
    } catch (const SettingsError &e) {
        // The values read before it stay, the defaults after it; the
        // operator must know before trusting a factor.
        missing = QString::fromUtf8(e.what());
    }
    auto *window = new TFrmStation(std::make_unique<RecordStore>(RecordStore::Config::fromSettings()));
    window->station().setInstallation(values.ConfigOffset, values.CalFac);
    // Told only now, as the settings are read before there is a window to show the problem.
    if (!missing.isEmpty())
        window->showProblem(missing);
    QObject::connect(window, &TFrmStation::closed, window, &QObject::deleteLater);
    window->usePorts(ports.isEmpty() ? TFrmStation::storedPorts() : ports);
    window->show();
    return window;
}
