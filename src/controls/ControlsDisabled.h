// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <vector>

/// Disables a handler's own controls for as long as it runs and enables
/// them again on every way out, a port error included: a second press
/// during a transaction does nothing, and no button stays dead after a
/// failure.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(std::initializer_list<QWidget *> controls)
    {
        for (QWidget *control : controls) {
            if (!control)
                continue;
            control->setEnabled(false);
            m_controls.emplace_back(control);
        }
    }
    ~ControlsDisabled()
    {
        for (const QPointer<QWidget> &control : m_controls) {
            if (control)
                control->setEnabled(true);
        }
    }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    std::vector<QPointer<QWidget>> m_controls;
};
