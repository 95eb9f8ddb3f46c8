// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileDialogs.h"

#include <QPointer>

class QWidget;

/// The platform's save dialog, modal over the given window.
class QtFileDialogs : public FileDialogs
{
public:
    explicit QtFileDialogs(QWidget *parent = nullptr);

    std::optional<QString> askSaveFileName(const SaveRequest &request) override;

private:
    QPointer<QWidget> m_parent;
};
