// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxPrompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

MessageBoxPrompts::MessageBoxPrompts(QWidget *parent)
    : m_parent(parent)
{
}

void MessageBoxPrompts::prepare(QWidget &dialog) const
{
    dialog.setWindowModality(Qt::ApplicationModal);
    if (m_keepAbove)
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

PromptService::Answer MessageBoxPrompts::showMessage(const Prompt &prompt)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(prompt.title);
    box.setText(prompt.text);
    box.setStandardButtons(prompt.buttons == Buttons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                               : QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(prompt.buttons == Buttons::OkCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    prepare(box);
    return box.exec() == QMessageBox::Ok ? Answer::Ok : Answer::Cancel;
}

void MessageBoxPrompts::showErrorReport(const Prompt &prompt)
{
    QMessageBox box(QMessageBox::Critical, prompt.title, prompt.text, QMessageBox::Ok, m_parent);
    prepare(box);
    box.exec();
}

std::optional<int> MessageBoxPrompts::showChoice(const Prompt &prompt)
{
    QDialog dialog(m_parent);
    dialog.setObjectName(QStringLiteral("ChoiceDialog"));
    dialog.setWindowTitle(prompt.title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *text = new QLabel(prompt.text, &dialog);
    layout->addWidget(text);
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("Choices"));
    list->addItems(prompt.choices);
    if (!prompt.choices.isEmpty())
        list->setCurrentRow(0);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(list->currentRow() >= 0);
    QObject::connect(list, &QListWidget::currentRowChanged, ok, [ok](int row) { ok->setEnabled(row >= 0); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    prepare(dialog);
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return std::nullopt;
    return list->currentRow();
}
