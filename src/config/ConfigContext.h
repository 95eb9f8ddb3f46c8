// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkOwner.h"
#include "OutputLimitRow.h"
#include "OutputLimitRules.h"

#include <QCoroTask>

#include <functional>

#include <optional>

class ConfigWriter;
class ManualSetupPage;
class QAction;
class QWidget;
class Sensor;
struct SensorConfig;
struct SensorTypeFlags;
struct Session;

/// The Auto Setup page's share of the configuration controls: the twins of
/// the three output-limit rows and the four markers a write invalidates.
struct AutoSetupTwins {
    OutputLimitRow top;
    OutputLimitRow bottom;
    OutputLimitRow dropout;
    QWidget *MinSetPoint = nullptr;
    QWidget *MaxSetPoint = nullptr;
    QWidget *SwitchClosed = nullptr;
    QWidget *SwitchOpen = nullptr;
    /// The group holding the twins; only its presence is needed.
    QWidget *GrpAutoSetup = nullptr;
};

/// The items of the two option menus and the two reprogramming items.
struct OptionMenuItems {
    QAction *AnalogNormal1 = nullptr;
    QAction *PWM250Hz1 = nullptr;
    QAction *PWM1kHz1 = nullptr;
    QAction *Vee1 = nullptr;
    QAction *Reverse1 = nullptr;
    QAction *StickyPosition1 = nullptr;
    QAction *Outputascount1 = nullptr;
    QAction *Default11 = nullptr;
    QAction *Default01 = nullptr;
    QAction *StickySwitch1 = nullptr;
    QAction *ReverseSwitch1 = nullptr;
    QAction *RestoreSettings = nullptr;
    QAction *Program1 = nullptr;
};

/// Everything the configuration handlers share; built once by
/// ConfigurationControls and handed to each handler group.
struct ConfigContext {
    Session &session;
    ManualSetupPage &manual;
    AutoSetupTwins twins;
    OptionMenuItems menu;
    ConfigWriter &writer;

    const SensorConfig &config() const;
    /// The stored configuration changed ahead of a write: the write sends
    /// what the configuration holds, and the re-read after it shows what the
    /// sensor took.
    void changeConfig(const std::function<void(SensorConfig &)> &change) const;
    const SensorTypeFlags &type() const;
    const Sensor &sensor() const;
    bool isRotary() const;
    /// The Manual Setup page's controls of a limit row, and their Auto Setup twins.
    const OutputLimitRow &manualRow(LimitRow row) const;
    const OutputLimitRow &twinRow(LimitRow row) const;
    /// Bit 0 of OutputKind: the limits are entered in percent.
    bool pwmOutput() const;
    /// The tick of "&Output as count".
    bool outputAsCount() const;
    bool manualSetupActive() const;
    bool autoSetupActive() const;
    bool terminalActive() const;
    /// A write the user asked for, registered with the link's owner now.
    ActivityScope userAction(const QString &name) const;
    /// Re-reads the sensor, with the identity request unless skipIdentify.
    QCoro::Task<bool> reread(bool skipIdentify, StopToken stop) const;
    /// Shows a modal message titled "Error" with an OK button.
    QCoro::Task<> error(QString text, StopToken stop) const;
    /// The write's one record: the parameter, its value before and after as
    /// the page shows them, the commands sent since the write began, and
    /// whether a re-read showed what was meant (nothing when none followed).
    void reportWrite(const QString &parameter, const QString &before, const QString &after,
                     std::optional<bool> rereadMatched) const;
};
