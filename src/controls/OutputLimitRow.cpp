// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputLimitRow.h"

#include "FormBuilder.h"
#include "UpDown.h"
#include "VoltsEntry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

// Builds both variants of a limit row into the same grid cells and switches between them by
// visibility alone. build() creates the widgets, places them and ends by calling
// showPercent(false); later calls to showPercent() swap the captions and entries without touching
// the layout. The returned struct holds only pointers, so copies of it refer to the same widgets.
OutputLimitRow OutputLimitRow::build(QWidget *parent, QGridLayout *grid, int row, int column, Caption caption,
                                     const Names &names, const QString &voltsCaption, const QString &percentCaption)
{
    OutputLimitRow r;
    r.voltsLabel = FormBuilder::label(parent, names.voltsLabel, voltsCaption);
    r.percentLabel = FormBuilder::label(parent, names.percentLabel, percentCaption);
    r.voltsEntry = FormBuilder::voltsEntry(parent, names.voltsEntry);
    r.percentEntry = FormBuilder::entry(parent, names.percentEntry);
    // The percent entry has to exist by now because it becomes the up-down's buddy.
    r.percentUpDown = FormBuilder::upDown(parent, names.percentUpDown, r.percentEntry, 0, 100);
    r.setButton = FormBuilder::button(parent, names.setButton, QStringLiteral("Set"), FormBuilder::SetButtonWidth);

    if (caption == Caption::Above) {
        // Both captions share one cell range, which works because showPercent() leaves only one of
        // them visible.
        grid->addWidget(r.voltsLabel, row, column, 1, 3);
        grid->addWidget(r.percentLabel, row, column, 1, 3);
        // Only the local copy moves, so a caller stacking rows must itself allow two grid rows for
        // this layout.
        ++row;
    } else {
        grid->addWidget(r.voltsLabel, row, column);
        grid->addWidget(r.percentLabel, row, column);
        // The entry stays put when the shorter caption shows.
        const int captionWidth = std::max(r.voltsLabel->sizeHint().width(), r.percentLabel->sizeHint().width());
        // Taking the larger value keeps a width that an earlier row in the same grid column
        // already needed.
        grid->setColumnMinimumWidth(column, std::max(grid->columnMinimumWidth(column), captionWidth));
        ++column;
    }
    grid->addWidget(r.voltsEntry, row, column);
    grid->addWidget(r.percentEntry, row, column);
    grid->addWidget(r.percentUpDown, row, column + 1);
    grid->addWidget(r.setButton, row, column + 2, Qt::AlignLeft);
    // The button keeps its place whichever entry is shown.
    QSizePolicy keepPlace = r.percentUpDown->sizePolicy();
    // Without this, hiding the up-down would collapse its column and shift the button left.
    keepPlace.setRetainSizeWhenHidden(true);
    r.percentUpDown->setSizePolicy(keepPlace);
    // Spare width goes to the right of the row, not between its controls.
    grid->setColumnStretch(column + 3, 1);

    // Run after every widget is in the grid, so that the row starts with one variant showing
    // instead of two overlapping.
    r.showPercent(false);
    return r;
}

void OutputLimitRow::showPercent(bool percent) const
{
    // The Set button is left out because it serves both variants.
    voltsLabel->setVisible(!percent);
    voltsEntry->setVisible(!percent);
    percentLabel->setVisible(percent);
    percentEntry->setVisible(percent);
    percentUpDown->setVisible(percent);
}
