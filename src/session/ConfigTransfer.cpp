// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigTransfer.h"

#include "CommandProtocol.h"
#include "ConfigFields.h"
#include "ConfigWriter.h"
#include "ReplyText.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionModel.h"

// Compares two configuration replies field by field and writes the differing fields into the
// sensor. Both the comparison and the write take their fields from ConfigFields::differing, so
// what is shown and what is sent cover the same fields. The write goes through ConfigWriter, which
// paces the commands and requests the configuration after each one.
ConfigTransfer::ConfigTransfer(Session &session, ConfigWriter &writer)
    : m_session(session)
    , m_writer(writer)
{
}

QList<ConfigTransfer::Difference> ConfigTransfer::differences(const QString &sensorText, const QString &storedText,
                                                              const DecodingContext &context)
{
    // One context decodes both texts, because the loop below pairs the two lists by index: entry i
    // must be the same value on both sides.
    const QList<DescribedValue> sensor = ConfigDescription::describe(sensorText, context);
    const QList<DescribedValue> stored = ConfigDescription::describe(storedText, context);
    QList<Difference> result;
    for (const int field : ConfigFields::differing(sensorText, storedText)) {
        QList<Difference> shown;
        Difference first;
        for (qsizetype i = 0; i < sensor.size(); ++i) {
            if (sensor[i].field != field)
                continue;
            const Difference d{sensor[i].name, sensor[i].summary(), stored[i].summary(), field};
            // A field of -1 marks first as still unset, so only the field's first value is kept
            // for the fallback.
            if (first.field < 0)
                first = d;
            if (d.sensor != d.file)
                shown << d;
        }
        // A bit no option names (OutputKind bit 1 under analog output) still
        // shows through the field's first value, the mode byte.
        result << (shown.isEmpty() ? QList<Difference>{first} : shown);
    }
    return result;
}

QString ConfigTransfer::line(const Difference &difference)
{
    return QStringLiteral("%1: sensor %2, file %3").arg(difference.name, difference.sensor, difference.file);
}

QStringList ConfigTransfer::lines(const QList<Difference> &differences)
{
    QStringList result;
    for (const Difference &d : differences)
        result << line(d);
    return result;
}

QCoro::Task<QStringList> ConfigTransfer::writeDifferences(QString sensorText, QString storedText, StopToken stop)
{
    QStringList sent;
    for (const int field : ConfigFields::differing(sensorText, storedText)) {
        // Cancelling is noticed between fields, so the sensor may be left with some fields written
        // and others not.
        if (stop.cancelled())
            break;
        const QString digits = ConfigFields::text(storedText, field);
        if (field == 0) {
            // WriteModeByte builds its command from the model's configuration, so the stored mode
            // and filter must be set there before the call. The copy keeps the other settings as
            // they are.
            SensorConfig config = m_session.model.state().Config;
            // The first two digits are the mode byte and the rest the filter: "1A0040" gives 0x1A
            // and 0x0040. The results are dereferenced unchecked, which relies on the caller
            // passing a writable text.
            config.Mode.setByte(quint8(*ReplyText::parseHex(digits.first(2))));
            config.DataFilter = quint16(*ReplyText::parseHex(digits.mid(2)));
            m_session.model.setConfig(config);
            co_await m_writer.WriteModeByte(stop);
            sent << CommandProtocol::modeByteCommand(config.Mode.byte(), config.DataFilter);
        } else {
            const QString prefix = QStringLiteral("Cal") + QLatin1Char(ConfigFields::letter(field));
            // The writer appends the value to the prefix as four hexadecimal digits, so 1000 goes
            // out as "03E8".
            const qint32 value = qint32(*ConfigFields::value(storedText, field));
            co_await m_writer.writeParameter(prefix, value, stop);
            sent << CommandProtocol::calCommand(ConfigFields::letter(field), value);
        }
    }
    co_return sent;
}
