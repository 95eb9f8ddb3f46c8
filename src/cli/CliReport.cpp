// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliReport.h"

#include "SafeText.h"

#include <QStringList>

#include <utility>

namespace {

// Works in two passes, since the padding depends on the longest name: with "TypeCode" as the
// longest, width is 8 and each value starts after 10 characters. An empty list gives an empty
// string.
QString aligned(const QList<std::pair<QString, QString>> &lines)
{
    qsizetype width = 0;
    for (const auto &line : lines)
        width = qMax(width, line.first.size());
    // The values are what the sensor sent; a terminal gets no escape code
    // and no line break of theirs.
    QString text;
    for (const auto &[name, value] : lines)
        text += name.leftJustified(width + 2) + SafeText::escaped(value) + u'\n';
    return text;
}

// The single source for identityText() and identityJson(), so a field added here appears in both
// under the same name. The order matters for the text; a QJsonObject sorts its keys. Values are
// passed on raw, and aligned() does the escaping for the terminal.
QList<std::pair<QString, QString>> identityLines(const SensorIdentity &identity, SensorModel model)
{
    return {
        {QStringLiteral("TypeCode"), identity.TypeCode},
        {QStringLiteral("TypeName"), identity.TypeName},
        {QStringLiteral("Firmware"), identity.Firmware},
        {QStringLiteral("Version"), identity.Version},
        {QStringLiteral("Coils"), identity.Coils},
        {QStringLiteral("SensorId"), identity.SensorId},
        {QStringLiteral("Model"), ConfigDescription::modelName(model)},
    };
}

/// A whole number as a JSON number, a decimal one as a double, anything else as text.
QJsonValue jsonValue(const QString &text)
{
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return QJsonValue(whole);
    const double real = text.toDouble(&ok);
    if (ok)
        return QJsonValue(real);
    return QJsonValue(text);
}

} // namespace

namespace CliReport {

QString portsText(const QList<PortRow> &rows)
{
    // Only the device column needs measuring. The number column is 4 wide, which leaves two spaces
    // after a two-digit port number.
    qsizetype width = 0;
    for (const PortRow &row : rows)
        width = qMax(width, row.device.size());
    QString text;
    for (const PortRow &row : rows) {
        text += QString::number(row.number).leftJustified(4) + row.device.leftJustified(width + 2)
                + (row.available ? QStringLiteral("available") : QStringLiteral("not available")) + u'\n';
    }
    return text;
}

QString identityText(const SensorIdentity &identity, SensorModel model)
{
    return aligned(identityLines(identity, model));
}

QJsonObject identityJson(const SensorIdentity &identity, SensorModel model)
{
    QJsonObject json;
    // Values go in as strings without jsonValue(), so a type code made of digits keeps its leading
    // zeros.
    for (const auto &[name, value] : identityLines(identity, model))
        json.insert(name, value);
    return json;
}

// configOffset is only printed here and is not subtracted from anything; the values are shown as
// their summary() gives them.
QString configurationText(const QString &configText, qint32 configOffset, const QList<DescribedValue> &values)
{
    QList<std::pair<QString, QString>> lines{{QStringLiteral("ConfigText"), configText},
                                             {QStringLiteral("ConfigOffset"), QString::number(configOffset)}};
    for (const DescribedValue &v : values)
        lines.append({v.name, v.summary()});
    return aligned(lines);
}

QJsonObject configurationJson(const QString &configText, qint32 configOffset, const QList<DescribedValue> &values)
{
    QJsonObject described;
    for (const DescribedValue &v : values) {
        // A value without units is stored directly under its name, one with units as an object, so
        // a script has to expect both shapes.
        if (v.units.isEmpty()) {
            // The mode byte stays text: "10" is hexadecimal there.
            described.insert(v.name, v.name == u"ModeFlags" ? QJsonValue(v.text) : jsonValue(v.text));
            continue;
        }
        // A text of "1000" with a unit volts of "2.5" becomes {"counts": 1000, "volts": 2.5}.
        QJsonObject withUnits{{QStringLiteral("counts"), jsonValue(v.text)}};
        for (const DescribedValue::Unit &unit : v.units)
            withUnits.insert(unit.name, jsonValue(unit.text));
        // insert() replaces an entry of the same name, so names have to be unique within values;
        // the text form would print both.
        described.insert(v.name, withUnits);
    }
    return QJsonObject{{QStringLiteral("ConfigText"), configText},
                       {QStringLiteral("ConfigOffset"), configOffset},
                       {QStringLiteral("values"), described}};
}

} // namespace CliReport
