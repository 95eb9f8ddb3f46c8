// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopFileOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

std::optional<QString> DesktopFileOpener::open(const QString &path)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return std::nullopt;
    // The desktop gives no reason of its own.
    return QStringLiteral("No application could open %1").arg(QDir::toNativeSeparators(path));
}
