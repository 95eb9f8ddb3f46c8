// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimOptions.h"

#include "PortName.h"
#include "SimSensorType.h"
#include "SimulatedPort.h"

#include <QProcess>

#include <cmath>
#include <optional>

namespace {

// Turns the simulator's command line into a SimOptions value and carries that value over to a
// simulated sensor or port. The parser walks the arguments once from left to right and leaves
// several of the text values to small converters, which answer false or nullopt for text they
// don't know. The first bad argument ends the walk with a message in error, and the options read
// up to then stay in the result, so a caller has to look at error and help before applying it. The
// environment variable goes through the same parser, and applying to a port first applies to the
// port's sensor.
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
        // The number starts after the five characters of "drop=": "drop=3" stores 3, while a bare
        // "drop=" leaves empty text, which toInt() reports through ok.
        o.dropEveryNth = fault.mid(5).toInt(&ok);
        // 0 is what the field holds when no drop was asked for, so it is refused as a request.
        ok = ok && o.dropEveryNth > 0;
    } else if (fault.startsWith(QLatin1String("unplug-after="))) {
        o.unplugAfterMs = fault.mid(13).toLongLong(&ok);
        // 0 is a valid delay here; a negative one is refused because -1 is the field's value when
        // this fault was not given.
        ok = ok && o.unplugAfterMs >= 0;
    } else
        ok = false;
    // A refused number is already stored by now ("drop=-2" leaves -2 in the field), so o is usable
    // only when this is true.
    return ok;
}

/// A whole number (milliseconds, counts) from min to max.
std::optional<int> wholeNumberFrom(const QString &text, int min, int max)
{
    bool ok = false;
    // Read in 64 bits and compared before narrowing, so the cast below cannot lose digits:
    // 3000000000 parses, then fails against max. Empty text, which parse() passes for a missing
    // value, fails through ok.
    const qlonglong ms = text.toLongLong(&ok);
    if (!ok || ms < min || ms > max)
        return std::nullopt;
    return int(ms);
}

// Matches the exact lower-case word; other text gives nullopt, including the empty string parse()
// passes when the value is missing.
std::optional<SimActivator::Presence> presenceFromName(const QString &name)
{
    if (name == QLatin1String("present"))
        return SimActivator::Presence::Present;
    if (name == QLatin1String("weak"))
        return SimActivator::Presence::Weak;
    if (name == QLatin1String("absent"))
        return SimActivator::Presence::Absent;
    return std::nullopt;
}

// "none" is a successful answer and differs from nullopt, so a later "--coil-fault none" can take
// back an earlier fault.
std::optional<SimSensor::CoilFault> coilFaultFromName(const QString &name)
{
    if (name == QLatin1String("none"))
        return SimSensor::CoilFault::None;
    if (name == QLatin1String("open"))
        return SimSensor::CoilFault::Open;
    if (name == QLatin1String("saturated"))
        return SimSensor::CoilFault::Saturated;
    return std::nullopt;
}

} // namespace

// Defaults and limits are written out by hand in this text, so a change to a constant such as
// MaxLatencyMs has to be repeated here. fromEnvironment() also puts the text into its error
// message.
QString SimOptions::usage()
{
    return QStringLiteral(
        "Usage: verrolink-sim [options]\n"
        "Serves a simulated Verro sensor on a pseudo-terminal; prints its device path first.\n"
        "  --type CODE          sensor type AAA..AAI (default AAB)\n"
        "  --short-identity     answer \"V\" in the short form\n"
        "  --motion still|sweep activator stands still or sweeps its travel\n"
        "  --position N         still position in sensor counts (linear types: up to\n"
        "                       half the position span either side, beyond the travel)\n"
        "  --activator present|weak|absent\n"
        "                       coil signal 1000, 120 (low strength) or 40 (none seen)\n"
        "  --temperature C      temperature in whole degrees C, -273..189 (default 22)\n"
        "  --coil-fault none|open|saturated\n"
        "                       coil B open (reads 0, baseline 150) or coil A\n"
        "                       saturated (reads 4095)\n"
        "  --noise N            standard deviation of the position reading's jitter,\n"
        "                       in sensor counts (0..8192, default 0)\n"
        "  --seed S             seed of the jitter (default 1)\n"
        "  --fault F            silent | error | garbage | drop=N | late | unplug-after=MS\n"
        "                       (may be repeated)\n"
        "  --instant            no line-rate pacing or reply latency\n"
        "  --latency MS         reply latency in ms, 0..10000 (default 3)\n"
        "  --cal-error N        the error the calibration jig reads at the default\n"
        "                       factor, -9999..9999 (default 5)\n"
        "  --link PATH          keep a symbolic link PATH to the current device\n"
        "  --listen URL         serve the sensor over TCP as a serial device server does:\n"
        "                       rfc2217://HOST:PORT (Telnet, COM port control) or\n"
        "                       socket://HOST:PORT (raw bytes); port 0 takes a free port;\n"
        "                       the address served is printed first instead\n"
        "  --unplug-every MS    unplug the sensor MS after each plug-in\n"
        "  --unplugged-for MS   plug it in again MS after an unplug (default 1000\n"
        "                       with --unplug-every; otherwise on SIGUSR2 only)\n"
        "  --replug-as CODE     plug in a sensor of this type after an unplug\n"
        "  --replug-id TEXT     plug in a sensor with this identification after an unplug\n"
        "  --log                print received commands, unplugs and plug-ins to\n"
        "                       standard error\n"
        "  --help               this text\n"
        "SIGUSR1 unplugs the sensor, SIGUSR2 plugs it in again.\n");
}

// A repeated option overwrites its earlier value, while different faults add up because each has
// its own field. Options are checked one by one, not against each other, and --help does not end
// the walk, so a bad argument after it still sets error.
SimOptions SimOptions::parse(const QStringList &arguments)
{
    SimOptions o;
    // Returns a copy of o, so the caller gets the message together with the options read so far.
    auto fail = [&o](const QString &message) {
        o.error = message;
        return o;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // Takes the next argument and moves the loop's own index onto it: for "--type AAC" at 0
        // and 1, i becomes 1 and the loop goes on at 2. The argument is taken whatever it looks
        // like, so "--link --log" makes "--log" the path. With nothing left, out and i stay as
        // they are.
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
            // Starts false, so a missing value and an unreadable one end in the same refusal.
            bool ok = false;
            if (value(v))
                o.position = v.toInt(&ok);
            if (!ok)
                return fail(QStringLiteral("--position needs a whole number"));
            // Needed because 0 is also a position one can ask for; applyTo() leaves the
            // activator's position alone unless this is set.
            o.positionGiven = true;
        } else if (arg == QLatin1String("--activator")) {
            const auto presence = presenceFromName(value(v) ? v : QString());
            if (!presence)
                return fail(QStringLiteral("--activator needs present, weak or absent"));
            o.presence = *presence;
        } else if (arg == QLatin1String("--temperature")) {
            bool ok = false;
            if (value(v))
                o.temperatureC = v.toInt(&ok);
            if (!ok || o.temperatureC < MinTemperatureC || o.temperatureC > MaxTemperatureC)
                return fail(QStringLiteral("--temperature needs whole degrees from %1 to %2")
                                .arg(MinTemperatureC).arg(MaxTemperatureC));
        } else if (arg == QLatin1String("--coil-fault")) {
            const auto fault = coilFaultFromName(value(v) ? v : QString());
            if (!fault)
                return fail(QStringLiteral("--coil-fault needs none, open or saturated"));
            o.coilFault = *fault;
        } else if (arg == QLatin1String("--noise")) {
            bool ok = false;
            if (value(v))
                o.noise = v.toDouble(&ok);
            if (!ok || !std::isfinite(o.noise) || o.noise < 0.0 || o.noise > SimNoise::MaxSigma)
                return fail(QStringLiteral("--noise needs counts from 0 to %1").arg(SimNoise::MaxSigma));
        } else if (arg == QLatin1String("--seed")) {
            bool ok = false;
            if (value(v))
                o.seed = v.toULongLong(&ok);
            if (!ok)
                return fail(QStringLiteral("--seed needs a whole number from 0 up"));
        } else if (arg == QLatin1String("--latency")) {
            o.latencyMs = wholeNumberFrom(value(v) ? v : QString(), 0, MaxLatencyMs);
            // Tests whether a value is there, not whether it is non-zero: "--latency 0" passes.
            if (!o.latencyMs)
                return fail(QStringLiteral("--latency needs whole ms from 0 to %1").arg(MaxLatencyMs));
        } else if (arg == QLatin1String("--cal-error")) {
            o.calibrationError = wholeNumberFrom(value(v) ? v : QString(), -MaxCalibrationError, MaxCalibrationError);
            // arg() fills both places marked %1, giving "from -9999 to 9999".
            if (!o.calibrationError)
                return fail(QStringLiteral("--cal-error needs a whole number from -%1 to %1").arg(MaxCalibrationError));
        } else if (arg == QLatin1String("--unplug-every")) {
            o.unplugEveryMs = wholeNumberFrom(value(v) ? v : QString(), 1, MaxPlugSpellMs);
            if (!o.unplugEveryMs)
                return fail(QStringLiteral("--unplug-every needs whole ms from 1 to %1").arg(MaxPlugSpellMs));
        } else if (arg == QLatin1String("--unplugged-for")) {
            o.unpluggedForMs = wholeNumberFrom(value(v) ? v : QString(), 0, MaxPlugSpellMs);
            if (!o.unpluggedForMs)
                return fail(QStringLiteral("--unplugged-for needs whole ms from 0 to %1").arg(MaxPlugSpellMs));
        } else if (arg == QLatin1String("--link")) {
            if (!value(v) || v.isEmpty())
                return fail(QStringLiteral("--link needs a path"));
            o.linkPath = v;
        } else if (arg == QLatin1String("--listen")) {
            if (!value(v) || v.isEmpty())
                return fail(QStringLiteral("--listen needs rfc2217://HOST:PORT or socket://HOST:PORT"));
            // The parsed name is used only for this check; the address is kept as text, so whoever
            // serves it has to parse it again.
            if (const PortName name = PortName::parseListening(v); !name.isValid())
                return fail(QStringLiteral("--listen: %1").arg(name.error()));
            o.listen = v;
        } else if (arg == QLatin1String("--replug-as")) {
            if (!value(v) || !SimSensorType::find(v.toLatin1()))
                return fail(QStringLiteral("--replug-as needs one of AAA..AAI"));
            o.replugType = v.toLatin1();
        } else if (arg == QLatin1String("--replug-id")) {
            // The check sees the same UTF-8 bytes that are stored below, so the limit of 32 counts
            // bytes.
            if (!value(v) || !SimSensor::isValidSensorId(v.toUtf8()))
                return fail(QStringLiteral("--replug-id needs 1 to 32 printable characters without spaces"));
            o.replugId = v.toUtf8();
        } else if (arg == QLatin1String("--fault")) {
            if (!value(v) || !parseFault(v, o))
                return fail(QStringLiteral("unknown fault \"%1\"").arg(v));
        } else {
            return fail(QStringLiteral("unknown option \"%1\"").arg(arg));
        }
    }
    return o;
}

// The type goes first because setType() makes the sensor factory-fresh. Position and calibration
// error are set only when given; the link, listening address and plug timings are not applied
// here.
void SimOptions::applyTo(SimSensor &sensor) const
{
    sensor.setType(typeCode);
    sensor.setShortIdentity(shortIdentity);
    SimActivator &activator = sensor.activator();
    activator.setMotion(sweep ? SimActivator::Motion::Sweep : SimActivator::Motion::Still);
    if (positionGiven)
        activator.setPosition(position);
    activator.setPresence(presence);
    sensor.setTemperatureC(temperatureC);
    sensor.setCoilFault(coilFault);
    sensor.noise().setSigma(noise);
    sensor.noise().setSeed(seed);
    // A reference into the sensor: each assignment takes effect there, and faults not asked for
    // are cleared on a sensor that had them.
    SimFaults &f = sensor.faults();
    f.silent = silent;
    f.errorReply = errorReply;
    f.garbage = garbage;
    f.dropEveryNth = dropEveryNth;
    f.extraLatencyMs = late ? LateLatencyMs : 0;
    f.unplugAfterMs = unplugAfterMs;
    if (calibrationError)
        sensor.setCalibrationError(*calibrationError);
}

void SimOptions::applyTo(SimulatedPort &port) const
{
    applyTo(port.sensor());
    port.setTiming(instant ? SimulatedPort::Timing::Instant : SimulatedPort::Timing::Paced);
    // Without --latency the port keeps its own default.
    if (latencyMs)
        port.setReplyLatencyMs(*latencyMs);
}

// The explicit time wins, even 0. "--unplug-every 5000" alone gives 1000; with "--unplugged-for 0"
// added it gives 0.
std::optional<int> SimOptions::replugAfterMs() const
{
    if (unpluggedForMs)
        return unpluggedForMs;
    if (unplugEveryMs)
        return DefaultUnpluggedForMs;
    return std::nullopt;
}

SimOptions SimOptions::fromEnvironment()
{
    const QString name = QString::fromLatin1(EnvironmentVariable);
    // An unset variable reads as an empty string, which splits into no arguments and so yields the
    // defaults.
    SimOptions o = parse(QProcess::splitCommand(qEnvironmentVariable(EnvironmentVariable)));
    // A parse error takes precedence over --help. Passing both texts to one arg() call fills them
    // in a single pass, so a "%1" quoted from the user's input is not replaced.
    if (!o.error.isEmpty())
        o.error = QStringLiteral("%1: %2").arg(name, o.error);
    else if (o.help)
        o.error = QStringLiteral("%1 takes these options of verrolink-sim:\n%2").arg(name, usage());
    return o;
}
