// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

/// The About box: product name, version and maker.
class TFrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmAbout(QWidget *parent = nullptr);

    static QString versionText();
};
