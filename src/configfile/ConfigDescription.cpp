// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigDescription.h"

#include "ConfigFields.h"
#include "ConfigReadout.h"
#include "ConfigReply.h"
#include "NVerro2Coil.h"
#include "Verro2Coil.h"
#include "Verro4Coil.h"
#include "Verro8Coil.h"

#include <array>

namespace {

using Unit = DescribedValue::Unit;

// Decodes a configuration reply into a list of named values with units, and maps between sensor
// models, their names and sensor objects. describe reads the reply into a SensorConfig and builds
// two readouts of it, one in counts and one in the page's other units, then pairs them: the text
// of a positional value comes from the first and its degrees from the second. The helpers in front
// of it assemble the single entries. The mode byte's options and the data filter share one field
// of the reply, so they all carry ModeField as their index.
constexpr int ModeField = 0;

QString onOff(const ModeFlags &mode, ModeFlags::Bit bit)
{
    return mode.isSet(bit) ? QStringLiteral("on") : QStringLiteral("off");
}

QString outputKind(const ModeFlags &mode)
{
    // OutputKind0 decides between analog and PWM, and OutputKind1 only picks the frequency. With
    // OutputKind1 set alone the result is still analog.
    if (!mode.isSet(ModeFlags::OutputKind0))
        return QStringLiteral("analog");
    return mode.isSet(ModeFlags::OutputKind1) ? QStringLiteral("PWM 1kHz") : QStringLiteral("PWM 250Hz");
}

DescribedValue value(const QString &name, int field, const QString &text, QList<Unit> units = {})
{
    return DescribedValue{name, field, text, std::move(units)};
}

// The text is the raw count from the configuration, while both units come from the readout of the
// same limit, so the caller must pass a matching pair.
DescribedValue limit(int field, qint32 counts, const ConfigReadout::LimitValue &shown)
{
    return value(ConfigFields::name(field), field, QString::number(counts),
                 {{QStringLiteral("volts"), shown.volts}, {QStringLiteral("percent"), QString::number(shown.percent)}});
}

QList<Unit> degrees(bool rotary, const QString &text)
{
    // An empty list, not a unit with empty text, is what makes summary() show the plain count.
    if (!rotary)
        return {};
    return {{QStringLiteral("degrees"), text}};
}

} // namespace

QString DescribedValue::summary() const
{
    if (units.isEmpty())
        return text;
    QStringList shown;
    // Known units get their symbol; another name is put behind its text as it stands, so a unit
    // named "mm" with the text "5" would appear as "5 mm".
    for (const Unit &unit : units) {
        if (unit.name == u"volts")
            shown << unit.text + QStringLiteral(" V");
        else if (unit.name == u"percent")
            shown << unit.text + QStringLiteral(" %");
        else if (unit.name == u"degrees")
            shown << unit.text + QStringLiteral(" deg");
        else
            shown << unit.text + u' ' + unit.name;
    }
    return text + QStringLiteral(" (") + shown.join(QStringLiteral(", ")) + u')';
}

namespace ConfigDescription {

QString modelName(SensorModel model)
{
    // There is no default label, so a compiler can warn when a new model is not handled here. A
    // value outside the enumeration gives an empty name.
    switch (model) {
    case SensorModel::Verro2Coil:
        return QStringLiteral("Verro2Coil");
    case SensorModel::NVerro2Coil:
        return QStringLiteral("NVerro2Coil");
    case SensorModel::Verro4Coil:
        return QStringLiteral("Verro4Coil");
    case SensorModel::Verro8Coil:
        return QStringLiteral("Verro8Coil");
    }
    return {};
}

std::optional<SensorModel> modelNamed(const QString &name)
{
    // Looks names up through modelName, so the two directions cannot drift apart, but a new model
    // has to be added to this list too. The comparison is case-sensitive.
    for (const SensorModel model :
         {SensorModel::Verro2Coil, SensorModel::NVerro2Coil, SensorModel::Verro4Coil, SensorModel::Verro8Coil}) {
        if (modelName(model) == name)
            return model;
    }
    return std::nullopt;
}

SensorModel modelOf(const Sensor &sensor)
{
    // Verro2Coil is the fallback and is not tested for, so a sensor of none of the three classes
    // asked about is reported as that model. A new sensor class therefore needs its own test here.
    if (dynamic_cast<const NVerro2Coil *>(&sensor))
        return SensorModel::NVerro2Coil;
    if (dynamic_cast<const Verro4Coil *>(&sensor))
        return SensorModel::Verro4Coil;
    if (dynamic_cast<const Verro8Coil *>(&sensor))
        return SensorModel::Verro8Coil;
    return SensorModel::Verro2Coil;
}

QList<DescribedValue> describe(const QString &configText, const DecodingContext &context)
{
    // Decoding starts from a default SensorConfig, so the result depends on the reply and the
    // context and not on a configuration read earlier.
    const SensorConfig config = ConfigReply::read(configText, SensorConfig{}, context.type, context.configOffset);
    // The volts per count follow from the model in the context, which lets a stored reply be
    // decoded without the sensor it came from.
    const double voltsPerCount = makeSensor(context.model)->VoltsPerCount();
    // The page in counts, and for a rotary sensor the page in degrees.
    const ConfigReadout counts = makeConfigReadout(config, context.type, true, voltsPerCount);
    const ConfigReadout shown = makeConfigReadout(config, context.type, false, voltsPerCount);
    const bool rotary = context.type.IsRotary;
    // Even the second readout can leave the range in counts. Its range and shift texts are then no
    // angles, so the degrees unit is left off for both; the switch points below depend only on the
    // sensor being rotary.
    const bool rangeInDegrees = rotary && !shown.rangeInCounts;
    const ModeFlags &mode = config.Mode;

    QList<DescribedValue> values;
    values << value(QStringLiteral("SystemOffset"), -1, QString::number(config.SystemOffset));
    // Padded to two digits and in upper case, so a mode byte of 10 reads "0A".
    values << value(QStringLiteral("ModeFlags"), ModeField,
                    QStringLiteral("%1").arg(mode.byte(), 2, 16, QLatin1Char('0')).toUpper());
    values << value(QStringLiteral("OutputKind"), ModeField, outputKind(mode));
    values << value(QStringLiteral("ReverseOutput"), ModeField, onOff(mode, ModeFlags::ReverseOutput));
    values << value(QStringLiteral("StickyPosition"), ModeField, onOff(mode, ModeFlags::StickyPosition));
    values << value(QStringLiteral("VeeOutput"), ModeField, onOff(mode, ModeFlags::VeeOutput));
    values << value(QStringLiteral("ReverseSwitch"), ModeField, onOff(mode, ModeFlags::ReverseSwitch));
    values << value(QStringLiteral("SwitchDefault"), ModeField,
                    mode.isSet(ModeFlags::SwitchDefault) ? QStringLiteral("closed") : QStringLiteral("open"));
    values << value(QStringLiteral("StickySwitch"), ModeField, onOff(mode, ModeFlags::StickySwitch));
    values << value(QStringLiteral("DataFilter"), ModeField, QString::number(config.DataFilter));

    // From here on each number is the field's index in the reply, given both to the name lookup
    // and to the entry; the two must stay the same.
    values << value(ConfigFields::name(1), 1, counts.range.text, degrees(rangeInDegrees, shown.range.text));
    values << value(ConfigFields::name(2), 2, counts.shift.text, degrees(rangeInDegrees, shown.shift.text));
    values << value(ConfigFields::name(3), 3, QString::number(config.OutputOffset));
    values << limit(4, config.TopOutputLimit, counts.top);
    values << limit(5, config.BottomOutputLimit, counts.bottom);
    values << value(ConfigFields::name(6), 6, counts.activatorResponse.text);
    values << limit(7, config.DropoutLevel, counts.dropout);
    values << value(ConfigFields::name(8), 8, counts.highSwitch.text, degrees(rotary, shown.highSwitch.text));
    values << value(ConfigFields::name(9), 9, counts.lowSwitch.text, degrees(rotary, shown.lowSwitch.text));
    return values;
}

} // namespace ConfigDescription
