// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// The pages of the main window, in tab order.
enum class Page {
    GraphDisplay, ///< TabSheet6
    AutoSetup,    ///< TabAutoSet
    HealthCheck,  ///< TabHealth
    ManualSetup,  ///< TabSheet4
    Terminal,     ///< TabSheet5
    Production,   ///< TabSheet9
};
