// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StationPort.h"
#include "TFrmStation.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;

/// File, "Production &Station...": opens the station window beside the main
/// window, with the ports of the setting Station/Ports and a records store
/// of its own (the records' database is what the station's programs share).
/// The main menu offers the item in the advanced mode only.
class StationOpener : public QObject
{
    Q_OBJECT

public:
    explicit StationOpener(QAction &item, QObject *parent = nullptr);
    /// A station window still open goes with the main window.
    ~StationOpener() override;

    /// The window open now; null when none is.
    TFrmStation *window() const { return m_window; }

    void ProductionStationClick();

    /// A station window of its own, with the installation's settings and
    /// the records store of the settings, on ports (the setting
    /// Station/Ports when empty); it deletes itself once closed.
    static TFrmStation *open(const QList<StationPort> &ports);

private:
    QAction &m_item;
    QPointer<TFrmStation> m_window;
};
