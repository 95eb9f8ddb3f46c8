// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class QSettings;

/// Maps the application's port numbers ("COMn") to system devices.
///
/// On Windows "COMn" is the device itself. Elsewhere the first of these that
/// names port n wins: the VERROLINK_PORTS environment variable
/// ("1=/dev/pts/4,7=/dev/ttyUSB0"), the setting "Ports/COMn", then a default
/// numbering from 1 of the serial devices present, USB adapters (ttyUSB*,
/// ttyACM*) first, each group in natural order (ttyS2 before ttyS10).
class PortMap
{
public:
    static constexpr const char *EnvironmentVariable = "VERROLINK_PORTS";

    /// Returns the stored device for a settings key, or an empty string.
    using SettingsLookup = std::function<QString(const QString &key)>;
    /// The serial devices present on the system.
    using DeviceLister = std::function<QStringList()>;
    /// The device for port n, or an empty string when nothing maps it.
    using Resolver = std::function<QString(int n)>;

    /// The device for port n, or an empty string when nothing maps it.
    /// Pure: everything it depends on is passed in.
    static QString resolve(int n, QStringView environment, const SettingsLookup &settings,
                           const QStringList &devices);

    /// Resolves any number of ports from one environment text and one
    /// settings store; the devices are listed only for a port that neither
    /// names, and then once for all the ports the resolver is asked for.
    static Resolver resolver(const QString &environment, SettingsLookup settings, DeviceLister devices);

    /// The devices in default numbering order (port 1 first).
    static QStringList defaultOrder(QStringList devices);

    /// Natural order: digit runs compare by value.
    static bool naturalLess(QStringView a, QStringView b);

    /// The settings key that can name port n's device.
    static QString settingsKey(int n);

    /// Resolves ports on this system: environment, the application's
    /// settings and the serial devices present, each looked at once.
    static Resolver systemResolver();
    /// Resolves port n on this system: environment, the application's
    /// settings and the serial devices present.
    static QString systemLocation(int n);
    /// As systemLocation(n), reading the given settings.
    static QString systemLocation(int n, QSettings &settings);

    /// environment (a VERROLINK_PORTS list) with port n mapped to name
    /// first, so that the name wins over what the list and the settings
    /// said for n.
    static QString withPortFirst(QStringView environment, int n, const QString &name);

    /// The port number for a port name the user gives (a network port):
    /// the number the environment or the settings already give that name,
    /// else the first of 1 to last that nothing names yet (neither the
    /// environment, the settings nor a device present), which the settings
    /// keep from now on as "Ports/COMn". 0 when every number is taken.
    static int assign(const QString &name, QSettings &settings, int last);
};
