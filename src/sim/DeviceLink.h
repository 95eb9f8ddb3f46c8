// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

/// A symbolic link that names the current device by a path that stays the
/// same, as the by-id links of a serial adapter do: it points at the device
/// while one is plugged in and is gone while none is.
class DeviceLink
{
public:
    explicit DeviceLink(const QString &path);
    /// Removes the link.
    ~DeviceLink();

    DeviceLink(const DeviceLink &) = delete;
    DeviceLink &operator=(const DeviceLink &) = delete;

    /// Points the link at target, replacing the one there in a single step,
    /// so that the path never names nothing while it is repointed. False
    /// with errorString() when it cannot, or when something other than a
    /// symbolic link is in the way.
    bool pointAt(const QString &target);
    /// Removes the link, unless something else has taken its place since.
    void remove();

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QByteArray m_pathBytes;
    /// Where the link points; empty while there is none.
    QByteArray m_target;
    QString m_error;
};
