// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IntegerSetter.h"
#include "StopToken.h"

#include <QCoroTask>
#include <QString>

struct ConfigContext;
class QLineEdit;
class QPushButton;
class QWidget;
class UpDown;

/// The Set buttons of the Manual Setup page's integer rows and of the data
/// filter. Each reads its entry, clamps it to its up-down, stores the value
/// and sends one write; an entry that is not a number sends nothing and
/// re-reads the sensor so every entry shows its values again. Each is a user
/// action: it waits for the link and writes once it has it.
class IntegerSetHandlers
{
public:
    explicit IntegerSetHandlers(const ConfigContext &context);

    QCoro::Task<> BtnSetRangeClick();
    QCoro::Task<> BtnSetShiftClick();
    QCoro::Task<> BtnSetOutputOffsetClick();
    QCoro::Task<> BtnSetActRespClick();
    QCoro::Task<> BtnSetClosedSwitchClick();
    QCoro::Task<> BtnSetOpenSwitchClick();
    QCoro::Task<> BtnSetFilterClick();

    /// The joint rewrite of a rotary sensor from the Manual Setup entries;
    /// sends nothing when an entry does not parse. The caller holds the link.
    QCoro::Task<> RewriteRotaryOutput(StopToken stop);

private:
    enum class Row { Range, Shift, OutputOffset, ActivatorResponse, ClosedSwitch, OpenSwitch };

    struct RowControls {
        QLineEdit *entry = nullptr;
        UpDown *upDown = nullptr;
        QPushButton *button = nullptr;
    };

    RowControls controls(Row row) const;
    /// The field's name in the configuration, for the write's record.
    static QString rowName(Row row);
    /// The stored value as the field holds it.
    QString storedText(Row row) const;
    QCoro::Task<> setRow(Row row);
    /// Stores the value and sends it, or hands a rotary sensor shown in
    /// degrees to the joint rewrite.
    QCoro::Task<> write(Row row, IntegerSetting setting, StopToken stop);
    void hideMarkers(std::initializer_list<QWidget *> markers) const;

    const ConfigContext &m_context;
};
