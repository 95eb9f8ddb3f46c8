// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QString>

struct ConfigContext;

/// "&Restore" puts back the configuration read at the last detection;
/// "Program" writes the configuration most recently read into the sensor
/// now connected. Both send the stored reply's ten fields as they stand.
class Reprogramming
{
public:
    explicit Reprogramming(const ConfigContext &context);

    QCoro::Task<> RestoreSettingsClick();
    QCoro::Task<> Program1Click();

private:
    /// Whether the sensor's configuration reply holds the written fields.
    static bool matches(const QString &written, const QString &read);
    void reportRestore(const QString &restoreText, bool sent) const;

    const ConfigContext &m_context;
};
