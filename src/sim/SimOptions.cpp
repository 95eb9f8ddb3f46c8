// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimOptions.h"

#include "SimSensor.h"
#include "SimSensorType.h"

namespace {

bool parseFault(const QString &fault, SimOptions &o)
{
    bool ok = true;
    if (fault == QLatin1String("silent"))
        o.silent = true;
    else if (fault == QLatin1String("error"))
        o.errorReply = true;
    else if (fault == QLatin1String("garbage"))
        o.garbage = true;
    else if (fault == QLatin1String("late"))
        o.late = true;
    else if (fault.startsWith(QLatin1String("drop="))) {
        o.dropEveryNth = fault.mid(5).toInt(&ok);
        ok = ok && o.dropEveryNth > 0;
    } else if (fault.startsWith(QLatin1String("unplug-after="))) {
        o.unplugAfterMs = fault.mid(13).toLongLong(&ok);
        ok = ok && o.unplugAfterMs >= 0;
    } else
        ok = false;
    return ok;
}

} // namespace

QString SimOptions::usage()
{
    return QStringLiteral(
        "Usage: verrolink-sim [options]\n"
        "Serves a simulated Verro sensor on a pseudo-terminal; prints its device path first.\n"
        "  --type CODE          sensor type AAA..AAI (default AAB)\n"
        "  --short-identity     answer \"V\" in the short form\n"
        "  --motion still|sweep activator stands still or sweeps its travel\n"
        "  --position N         still position in sensor counts\n"
        "  --fault F            silent | error | garbage | drop=N | late | unplug-after=MS\n"
        "                       (may be repeated)\n"
        "  --instant            no line-rate pacing or reply latency\n"
        "  --log                print received commands to standard error\n"
        "  --help               this text\n");
}

SimOptions SimOptions::parse(const QStringList &arguments)
{
    SimOptions o;
    auto fail = [&o](const QString &message) {
        o.error = message;
        return o;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        auto value = [&](QString &out) {
            if (i + 1 >= arguments.size())
                return false;
            out = arguments.at(++i);
            return true;
        };
        QString v;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            o.help = true;
        } else if (arg == QLatin1String("--short-identity")) {
            o.shortIdentity = true;
        } else if (arg == QLatin1String("--instant")) {
            o.instant = true;
        } else if (arg == QLatin1String("--log")) {
            o.log = true;
        } else if (arg == QLatin1String("--type")) {
            if (!value(v) || !SimSensorType::find(v.toLatin1()))
                return fail(QStringLiteral("--type needs one of AAA..AAI"));
            o.typeCode = v.toLatin1();
        } else if (arg == QLatin1String("--motion")) {
            if (!value(v) || (v != QLatin1String("still") && v != QLatin1String("sweep")))
                return fail(QStringLiteral("--motion needs still or sweep"));
            o.sweep = v == QLatin1String("sweep");
        } else if (arg == QLatin1String("--position")) {
            bool ok = false;
            if (value(v))
                o.position = v.toInt(&ok);
            if (!ok)
                return fail(QStringLiteral("--position needs a whole number"));
            o.positionGiven = true;
        } else if (arg == QLatin1String("--fault")) {
            if (!value(v) || !parseFault(v, o))
                return fail(QStringLiteral("unknown fault \"%1\"").arg(v));
        } else {
            return fail(QStringLiteral("unknown option \"%1\"").arg(arg));
        }
    }
    return o;
}

void SimOptions::applyTo(SimSensor &sensor) const
{
    sensor.setType(typeCode);
    sensor.setShortIdentity(shortIdentity);
    SimActivator &activator = sensor.activator();
    activator.setMotion(sweep ? SimActivator::Motion::Sweep : SimActivator::Motion::Still);
    if (positionGiven)
        activator.setPosition(position);
    SimFaults &f = sensor.faults();
    f.silent = silent;
    f.errorReply = errorReply;
    f.garbage = garbage;
    f.dropEveryNth = dropEveryNth;
    f.extraLatencyMs = late ? LateLatencyMs : 0;
    f.unplugAfterMs = unplugAfterMs;
}
