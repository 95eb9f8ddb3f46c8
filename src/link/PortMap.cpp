// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortMap.h"

#include "SerialPort.h"

#include <QSerialPortInfo>
#include <QSettings>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

/// USB adapters are what a user plugs in for a sensor, so they come first.
int deviceGroup(QStringView device)
{
    // Without a slash lastIndexOf gives -1, so the slice below starts at 0 and keeps the whole
    // name.
    const qsizetype slash = device.lastIndexOf(u'/');
    const QStringView name = device.sliced(slash + 1);
    if (name.startsWith(u"ttyUSB"))
        return 0;
    if (name.startsWith(u"ttyACM"))
        return 1;
    return 2;
}

/// The device named for port n in "n=device,n=device", or empty.
QString fromEnvironment(int n, QStringView environment)
{
    for (QStringView entry : environment.split(u',')) {
        const qsizetype eq = entry.indexOf(u'=');
        // Skips entries with no '=' as well as those with nothing before it.
        if (eq <= 0)
            continue;
        bool ok = false;
        const int number = entry.first(eq).trimmed().toInt(&ok);
        // The first entry for n decides, even if its device is blank; the resolver then goes on to
        // the settings.
        if (ok && number == n)
            return entry.sliced(eq + 1).trimmed().toString();
    }
    return {};
}

QStringList presentDevices()
{
    QStringList devices;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    return devices;
}

} // namespace

bool PortMap::naturalLess(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // Digit runs are compared whole: for "ttyS2" and "ttyS10" the runs are "2" and "10", and
        // the shorter one is less. A digit facing a non-digit is compared as a plain character
        // below.
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Compare by value without overflow: strip leading zeros, then
            // the longer run is larger, then digit by digit.
            QStringView da = a.sliced(i, ei - i);
            QStringView db = b.sliced(j, ej - j);
            while (da.size() > 1 && da.front() == u'0')
                da = da.sliced(1);
            while (db.size() > 1 && db.front() == u'0')
                db = db.sliced(1);
            if (da.size() != db.size())
                return da.size() < db.size();
            if (const int c = da.compare(db); c != 0)
                return c < 0;
            // Equal values, such as "01" and "1", count as a match, and the comparison resumes
            // after both runs, whatever their lengths.
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // One text has run out, so the one with less left sorts first; if both are used up the result
    // is false, as a strict ordering needs.
    return (a.size() - i) < (b.size() - j);
}

QStringList PortMap::defaultOrder(QStringList devices)
{
    // Stable, so names that compare equal, like ttyS1 and ttyS01, keep the order they were listed
    // in.
    std::stable_sort(devices.begin(), devices.end(), [](const QString &a, const QString &b) {
        const int ga = deviceGroup(a);
        const int gb = deviceGroup(b);
        if (ga != gb)
            return ga < gb;
        return naturalLess(a, b);
    });
    // unique compares neighbours only, so it has to come after the sort.
    devices.erase(std::unique(devices.begin(), devices.end()), devices.end());
    return devices;
}

QString PortMap::settingsKey(int n)
{
    return QStringLiteral("Ports/") + SerialPort::portName(n);
}

QString PortMap::resolve(int n, QStringView environment, const SettingsLookup &settings,
                         const QStringList &devices)
{
    // The lambda may hold devices by reference because the resolver is called and dropped within
    // this statement.
    return resolver(environment.toString(), settings, [&devices] { return devices; })(n);
}

PortMap::Resolver PortMap::resolver(const QString &environment, SettingsLookup settings, DeviceLister devices)
{
    // Listing the devices walks the system's serial ports: done once for
    // every port this resolver is asked for, and only when one needs it.
    auto ordered = std::make_shared<std::optional<QStringList>>();
    // Copies of the returned resolver share the one cached list through the pointer, so a device
    // plugged in after the first listing is not seen until a new resolver is made.
    return [environment, settings = std::move(settings), devices = std::move(devices), ordered](int n) {
        // Port numbers start at 1; zero would otherwise index the list at -1.
        if (n < 1)
            return QString();
        if (QString device = fromEnvironment(n, environment); !device.isEmpty())
            return device;
        if (settings) {
            // A blank setting counts as unset and falls through to the default numbering.
            if (QString device = settings(settingsKey(n)).trimmed(); !device.isEmpty())
                return device;
        }
        // The outer pointer is always set; the optional inside tells whether the listing has been
        // made. An empty result is remembered too.
        if (!*ordered)
            *ordered = defaultOrder(devices ? devices() : QStringList());
        const QStringList &list = **ordered;
        // Devices named by the environment or settings keep their place in this list: with ttyUSB0
        // and ttyUSB1 present and "1=/dev/ttyUSB1" set, port 2 also resolves to ttyUSB1.
        return n <= list.size() ? list.at(n - 1) : QString();
    };
}

PortMap::Resolver PortMap::systemResolver()
{
#ifdef Q_OS_WIN
    return [](int n) { return n >= 1 ? SerialPort::portName(n) : QString(); };
#else
    // Held by shared pointer since std::function needs a copyable callable and QSettings cannot be
    // copied; it lives as long as any copy of the resolver.
    auto settings = std::make_shared<QSettings>();
    return resolver(
        qEnvironmentVariable(EnvironmentVariable),
        [settings](const QString &key) { return settings->value(key).toString(); }, presentDevices);
#endif
}

QString PortMap::systemLocation(int n)
{
    QSettings settings;
    return systemLocation(n, settings);
}

QString PortMap::systemLocation(int n, QSettings &settings)
{
#ifdef Q_OS_WIN
    Q_UNUSED(settings);
    return n >= 1 ? SerialPort::portName(n) : QString();
#else
    const QString environment = qEnvironmentVariable(EnvironmentVariable);
    // Capturing the caller's settings by reference is enough, as the resolver made below does not
    // outlive this call.
    const SettingsLookup lookup = [&settings](const QString &key) {
        return settings.value(key).toString();
    };
    return resolver(environment, lookup, presentDevices)(n);
#endif
}

int PortMap::assign(const QString &name, QSettings &settings, int last)
{
    const QString environment = qEnvironmentVariable(EnvironmentVariable);
    for (int n = 1; n <= last; ++n) {
        if (fromEnvironment(n, environment) == name || settings.value(settingsKey(n)).toString().trimmed() == name)
            return n;
    }
    const Resolver resolve = resolver(
        environment, [&settings](const QString &key) { return settings.value(key).toString(); }, presentDevices);
    for (int n = 1; n <= last; ++n) {
        if (resolve(n).isEmpty()) {
            settings.setValue(settingsKey(n), name);
            settings.sync();
            return n;
        }
    }
    return 0;
}

QString PortMap::withPortFirst(QStringView environment, int n, const QString &name)
{
    QString list = QStringLiteral("%1=%2").arg(n).arg(name);
    if (!environment.trimmed().isEmpty())
        list += u',' + environment.toString();
    return list;
}
