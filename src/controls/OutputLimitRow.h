// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class UpDown;
class VoltsEntry;

/// One output-limit row: a volts entry for analogue output and, in the same
/// place, a percent entry with its up-down for PWM output, then the row's
/// "Set" button. The volts controls show at first.
struct OutputLimitRow {
    struct Names {
        QString voltsLabel;
        QString voltsEntry;
        QString percentLabel;
        QString percentEntry;
        QString percentUpDown;
        QString setButton;
    };

    QLabel *voltsLabel = nullptr;
    VoltsEntry *voltsEntry = nullptr;
    QLabel *percentLabel = nullptr;
    QLineEdit *percentEntry = nullptr;
    UpDown *percentUpDown = nullptr;
    QPushButton *setButton = nullptr;

    enum class Caption { Above, Beside };

    /// Builds the row into grid from (row, column): the caption above the
    /// entry, up-down and button (across their three columns), or beside them.
    static OutputLimitRow build(QWidget *parent, QGridLayout *grid, int row, int column, Caption caption,
                                const Names &names, const QString &voltsCaption, const QString &percentCaption);

    /// Shows the percent controls (PWM output) or the volts controls.
    void showPercent(bool percent) const;
};
