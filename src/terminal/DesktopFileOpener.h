// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileOpener.h"

/// Opens files through the desktop's default applications.
class DesktopFileOpener : public FileOpener
{
public:
    std::optional<QString> open(const QString &path) override;
};
