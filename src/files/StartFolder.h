// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

/// Where a save dialog starts: the platform's folder for the kind of file,
/// or the home folder where that one is not there (a dialog starting in a
/// missing folder starts somewhere unrelated).
inline QString startFolder(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}
