// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QProgressBar;
class QPushButton;
class StationSocket;

/// One socket's tile: its port, the sensor in it, its state with the
/// calibration's progress, and the last calibration's figures. It only
/// shows the socket; its Calibrate asks the station.
class StationTile : public QFrame
{
    Q_OBJECT

public:
    explicit StationTile(QWidget *parent = nullptr);

    /// Shows what the socket's state holds now.
    void show(const StationSocket &socket);

signals:
    void BtnCalibrateClicked();

private:
    QLabel *m_port = nullptr;
    QLabel *m_sensor = nullptr;
    QLabel *m_state = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_figures = nullptr;
    QPushButton *m_calibrate = nullptr;
    QString m_colour;
};
