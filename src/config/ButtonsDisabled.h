// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QPushButton>

#include <initializer_list>
#include <vector>

/// Disables Set buttons for the life of a write and enables them again on
/// every way out, a port error included, so one write cannot start twice and
/// no button stays dead after a failure.
class ButtonsDisabled
{
public:
    ButtonsDisabled() = default;
    explicit ButtonsDisabled(std::initializer_list<QPushButton *> buttons) { disable(buttons); }
    ~ButtonsDisabled()
    {
        for (const QPointer<QPushButton> &button : m_buttons) {
            if (button)
                button->setEnabled(true);
        }
    }
    ButtonsDisabled(const ButtonsDisabled &) = delete;
    ButtonsDisabled &operator=(const ButtonsDisabled &) = delete;

    void disable(std::initializer_list<QPushButton *> buttons)
    {
        for (QPushButton *button : buttons) {
            if (!button)
                continue;
            button->setEnabled(false);
            m_buttons.emplace_back(button);
        }
    }

private:
    std::vector<QPointer<QPushButton>> m_buttons;
};
