// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFrmAbout.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

// Builds a modal box with three centred labels above an OK button that accepts the dialog. The
// widgets are children of the dialog and are deleted with it.
TFrmAbout::TFrmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    // Removes the "?" button that some platforms add to a dialog's title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *name = new QLabel(QStringLiteral("<b>VerroLink</b>"), this);
    name->setObjectName(QStringLiteral("ProductName"));
    auto *version = new QLabel(QStringLiteral("Version %1").arg(versionText()), this);
    version->setObjectName(QStringLiteral("Version"));
    auto *maker = new QLabel(QStringLiteral("Quarn Technology"), this);
    maker->setObjectName(QStringLiteral("Copyright"));
    for (QLabel *label : {name, version, maker}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The layout dictates the size, so the box fits its text and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TFrmAbout::versionText()
{
    // VERROLINK_VERSION must be defined as a quoted string literal, since QStringLiteral accepts
    // nothing else.
    return QStringLiteral(VERROLINK_VERSION);
}
