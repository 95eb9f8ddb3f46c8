// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputLimitRules.h"

#include <QCoroTask>
#include <QObject>

struct ConfigContext;
struct OutputLimitRow;
class QLineEdit;

/// The change marking of the Manual Setup entries and their Auto Setup
/// twins: an entry is painted red while its text differs from the stored
/// value. The twins of the output-limit rows are kept holding the same text,
/// and the percent entries are checked when the user leaves them.
class EntryMarking : public QObject
{
    Q_OBJECT

public:
    explicit EntryMarking(const ConfigContext &context, QObject *parent = nullptr);

    void EdRangeChange();
    void EdShiftChange();
    void EDataFilterChange();
    void EdActivatorResponseChange();
    void EdOutputOffsetChange();
    void EdHighProximityLevelChange();
    void EdLowProximityLevelChange();
    void EdTopOutputLimitChange();
    void EdBottomOutputLimitChange();
    void EdDropoutLevelChange();
    void EdPwmTopChange();
    void EdPwmBotChange();
    void EdPwmDropChange();

    QCoro::Task<> EdPwmTopExit();
    QCoro::Task<> EdPwmBotExit();
    QCoro::Task<> EdPwmDropExit();
    QCoro::Task<> EdPwmTop2Exit();
    QCoro::Task<> EdPwmBot2Exit();
    QCoro::Task<> EdPwmDrop2Exit();

    /// Paints every configuration entry of both pages normal (after a
    /// re-read that the page change runs).
    void paintAllNormal();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectEntries();
    void markInteger(QLineEdit *entry, qint32 stored, bool active);
    void markVolts(LimitRow row);
    void markPercent(LimitRow row);
    /// Copies the active page's text into its twin (Manual Setup active:
    /// Manual to Auto; otherwise Auto to Manual).
    void copyTwin(QLineEdit *manualEntry, QLineEdit *twinEntry);
    QCoro::Task<> exitCheck(LimitRow row, bool autoTwin);
    qint32 storedLimit(LimitRow row) const;

    const ConfigContext &m_context;
    /// Set while an exit check shows its message, whose dialog takes the
    /// focus and would otherwise check the entry again.
    bool m_inExitCheck = false;
};
