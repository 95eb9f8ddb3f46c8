// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigFile.h"

#include "ConfigFields.h"
#include "ConfigFileError.h"
#include "FileWriter.h"
#include "SensorState.h"
#include "SensorTypeName.h"

#include <QFile>
#include <QHash>
#include <QStringList>

namespace {

// Turns a sensor's configuration reply into a readable text file and back again. Writing goes from
// fromSensor() through toText() to save(); reading goes from load() through parse(), which splits
// the text into sections, checks the header, the identity and the reply, and then decodes the
// reply afresh to compare it with the stored values. parameterLines() serves both directions, so
// the keys written and the keys expected cannot drift apart. Errors are raised through fail() as
// ConfigFileError, so a caller gets either a complete object or an exception.
const QString SensorSection = QStringLiteral("Sensor");
const QString ReplySection = QStringLiteral("Reply");
const QString ParametersSection = QStringLiteral("Parameters");
const QString NotAConfigurationFile =
    QStringLiteral("not a VerroLink configuration file (the first value is not VerroLinkConfiguration)");

// Each line starts with "#", so readSections() skips the block and the magic key still counts as
// the first value.
const QString Header = QStringLiteral(
    "# VerroLink sensor configuration.\n"
    "# ConfigText under [Reply] is the sensor's configuration reply and is what\n"
    "# is written back to a sensor. Every other value is decoded from it for\n"
    "# reading; a file whose values do not match its ConfigText is refused.\n");

struct Entry {
    // May be empty: "Key =" is stored as a present key without text.
    QString value;
    // Counted from 1, for error messages.
    int line = 0;
};

/// The keys of one section in the order they were read.
struct Section {
    QHash<QString, Entry> entries;
    // The hash has no dependable order; this list lets refuseUnknown() name the first unknown key
    // as the file has it.
    QStringList order;
    int line = 0;
};

using Sections = QHash<QString, Section>;

// Does not return, so callers can use an optional or an iterator right after the check that calls
// this.
[[noreturn]] void fail(const QString &message)
{
    throw ConfigFileError(message);
}

QString lineText(int line)
{
    return QStringLiteral("line %1: ").arg(line);
}

// Splits the text in one pass and stops at the first malformed line. Empty text is no error here:
// it yields just the unnamed header section, which parse() then refuses for lacking the magic key.
Sections readSections(const QString &text)
{
    Sections sections;
    QString current; // the header before the first section
    // Entered up front so that values before the first section have a place. While this is the
    // sole section and holds no entry, the first value is still to come, and the check below
    // insists that it is the magic key.
    sections.insert(current, Section{});
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        // Trimming also removes the carriage return that a CRLF line keeps after the split at the
        // line feed.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        // Anything else first is some other file, whatever it holds further down.
        if (sections.size() == 1 && sections[current].entries.isEmpty()
            && line.section(u'=', 0, 0).trimmed() != ConfigFile::MagicKey)
            fail(NotAConfigurationFile);
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                fail(lineText(number) + QStringLiteral("a section name must end with \"]\""));
            // Blanks inside the brackets are dropped, so "[ Reply ]" names the same section as
            // "[Reply]". An empty name is refused as unknown, which keeps the header section from
            // being reopened.
            current = line.mid(1, line.size() - 2).trimmed();
            if (current != SensorSection && current != ReplySection && current != ParametersSection)
                fail(lineText(number) + QStringLiteral("unknown section [%1]").arg(current));
            if (sections.contains(current))
                fail(lineText(number) + QStringLiteral("section [%1] appears twice").arg(current));
            sections.insert(current, Section{{}, {}, number});
            continue;
        }
        // Only the first "=" divides the line: "A = b = c" gives the key "A" and the value "b =
        // c". The index is -1 without any "=" and 0 when the key is empty; both are refused.
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            fail(lineText(number) + QStringLiteral("expected \"Key = Value\""));
        const QString key = line.first(equals).trimmed();
        Section &section = sections[current];
        if (section.entries.contains(key))
            fail(lineText(number) + QStringLiteral("%1 appears twice").arg(key));
        section.entries.insert(key, Entry{line.mid(equals + 1).trimmed(), number});
        section.order << key;
    }
    return sections;
}

// The reference points into the given hash, so the hash must outlive it and stay unmodified.
const Section &section(const Sections &sections, const QString &name)
{
    const auto it = sections.constFind(name);
    if (it == sections.constEnd())
        fail(QStringLiteral("the section [%1] is missing").arg(name));
    return *it;
}

// Only an absent key is an error; an empty value is returned as it is.
QString take(const Section &section, const QString &sectionName, const QString &key)
{
    const auto it = section.entries.constFind(key);
    if (it == section.entries.constEnd())
        fail(QStringLiteral("%1 is missing from [%2]").arg(key, sectionName));
    return it->value;
}

// Keeps a misspelt key from being silently ignored.
void refuseUnknown(const Section &section, const QString &sectionName, const QStringList &known)
{
    for (const QString &key : section.order) {
        if (!known.contains(key))
            fail(lineText(section.entries.value(key).line)
                 + QStringLiteral("unknown value %1 in [%2]").arg(key, sectionName));
    }
}

// Decimal only: "010" is 10, while "0x10", empty text and numbers outside the 32-bit range give
// nothing.
std::optional<qint32> integer(const QString &text)
{
    bool ok = false;
    const qint32 n = text.toInt(&ok, 10);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

/// The [Parameters] lines of the values: "Name" and "Name.unit".
QList<std::pair<QString, QString>> parameterLines(const QList<DescribedValue> &values)
{
    QList<std::pair<QString, QString>> lines;
    for (const DescribedValue &v : values) {
        lines.append({v.name, v.text});
        // A value named "N" with the unit "volts" gives the key "N" followed by "N.volts".
        for (const DescribedValue::Unit &unit : v.units)
            lines.append({v.name + u'.' + unit.name, unit.text});
    }
    return lines;
}

// Whole seconds in UTC: fractions are dropped, so a reloaded time can differ from the original by
// less than a second.
QString isoTime(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

} // namespace

// The reply is tested before anything is copied, with the same test that parse() applies, so a
// reply that could not be loaded again is not put into a file.
ConfigFile ConfigFile::fromSensor(const SensorState &state, const QDateTime &readAt)
{
    if (const auto problem = ConfigFields::problem(state.ConfigText))
        fail(QStringLiteral("the sensor's configuration cannot be kept: %1").arg(*problem));
    ConfigFile file;
    file.identity = state.Identity;
    file.model = ConfigDescription::modelOf(state.sensor());
    file.readAt = readAt.toUTC();
    file.configText = state.ConfigText;
    file.configOffset = state.ConfigOffset;
    return file;
}

// The type flags are not stored in the file; they are derived from the type code each time. Model
// and offset cannot be derived that way here and are kept as fields of their own.
DecodingContext ConfigFile::context() const
{
    return DecodingContext{SensorTypeName(identity.TypeCode).flags, model, configOffset};
}

// The keys written here must agree with those parse() takes and lists as known: a key added on one
// side alone makes the program refuse its own files.
QString ConfigFile::toText() const
{
    QString text = Header;
    auto line = [&text](const QString &key, const QString &value) {
        text += key + QStringLiteral(" = ") + value + u'\n';
    };
    // Has to come before every other value, or readSections() rejects the text.
    line(MagicKey, QString::number(FormatVersion));
    text += QStringLiteral("\n[%1]\n").arg(SensorSection);
    line(QStringLiteral("TypeCode"), identity.TypeCode);
    line(QStringLiteral("TypeName"), identity.TypeName);
    line(QStringLiteral("Firmware"), identity.Firmware);
    line(QStringLiteral("Version"), identity.Version);
    line(QStringLiteral("Coils"), identity.Coils);
    line(QStringLiteral("SensorId"), identity.SensorId);
    line(QStringLiteral("Model"), ConfigDescription::modelName(model));
    line(QStringLiteral("Read"), isoTime(readAt));
    text += QStringLiteral("\n[%1]\n").arg(ReplySection);
    line(QStringLiteral("ConfigText"), configText);
    line(QStringLiteral("ConfigOffset"), QString::number(configOffset));
    text += QStringLiteral("\n[%1]\n").arg(ParametersSection);
    for (const auto &[key, value] : parameterLines(values()))
        line(key, value);
    return text;
}

// Checks run from the general to the particular, and each later one relies on the earlier: the
// reply is decoded only once everything the decoding needs has been read and checked.
ConfigFile ConfigFile::parse(const QString &text)
{
    const Sections sections = readSections(text);

    const Section &header = sections.value(QString());
    if (!header.entries.contains(MagicKey))
        fail(NotAConfigurationFile);
    refuseUnknown(header, QStringLiteral("the header"), {MagicKey});
    const auto version = integer(header.entries.value(MagicKey).value);
    if (!version || *version < 1)
        fail(QStringLiteral("%1 \"%2\" is not a format version").arg(MagicKey, header.entries.value(MagicKey).value));
    // With FormatVersion at 1, a file marked 2 stops here, before its keys are judged by the rules
    // of this format.
    if (*version > FormatVersion)
        fail(QStringLiteral("format %1 is newer than this program reads (%2)").arg(*version).arg(FormatVersion));

    ConfigFile file;
    const Section &sensor = section(sections, SensorSection);
    const QStringList sensorKeys{QStringLiteral("TypeCode"), QStringLiteral("TypeName"), QStringLiteral("Firmware"),
                                 QStringLiteral("Version"),  QStringLiteral("Coils"),    QStringLiteral("SensorId"),
                                 QStringLiteral("Model"),    QStringLiteral("Read")};
    // Done before the values are taken, so a misspelt key is reported as unknown with its line
    // rather than as a missing one.
    refuseUnknown(sensor, SensorSection, sensorKeys);
    file.identity.TypeCode = take(sensor, SensorSection, QStringLiteral("TypeCode"));
    file.identity.TypeName = take(sensor, SensorSection, QStringLiteral("TypeName"));
    file.identity.Firmware = take(sensor, SensorSection, QStringLiteral("Firmware"));
    file.identity.Version = take(sensor, SensorSection, QStringLiteral("Version"));
    file.identity.Coils = take(sensor, SensorSection, QStringLiteral("Coils"));
    file.identity.SensorId = take(sensor, SensorSection, QStringLiteral("SensorId"));
    const QString modelText = take(sensor, SensorSection, QStringLiteral("Model"));
    const auto model = ConfigDescription::modelNamed(modelText);
    if (!model)
        fail(QStringLiteral("Model \"%1\" is not a sensor model").arg(modelText));
    file.model = *model;
    const QString readText = take(sensor, SensorSection, QStringLiteral("Read"));
    // Text without a zone is read as local time; toText() writes UTC.
    file.readAt = QDateTime::fromString(readText, Qt::ISODate);
    if (!file.readAt.isValid())
        fail(QStringLiteral("Read \"%1\" is not an ISO 8601 date and time").arg(readText));
    // The name is redundant, since the code determines it. A mismatch means one of them was
    // changed, and the code also selects the flags used for decoding.
    const QString typeName = SensorTypeName(file.identity.TypeCode).TypeName;
    if (file.identity.TypeName != typeName)
        fail(QStringLiteral("TypeName \"%1\" does not belong to TypeCode \"%2\" (\"%3\")")
                 .arg(file.identity.TypeName, file.identity.TypeCode, typeName));

    const Section &reply = section(sections, ReplySection);
    refuseUnknown(reply, ReplySection, {QStringLiteral("ConfigText"), QStringLiteral("ConfigOffset")});
    file.configText = take(reply, ReplySection, QStringLiteral("ConfigText"));
    // Must precede the call to values() below, because describe() expects a writable reply.
    if (const auto problem = ConfigFields::problem(file.configText))
        fail(QStringLiteral("ConfigText: %1").arg(*problem));
    const QString offsetText = take(reply, ReplySection, QStringLiteral("ConfigOffset"));
    const auto offset = integer(offsetText);
    if (!offset)
        fail(QStringLiteral("ConfigOffset \"%1\" is not an integer").arg(offsetText));
    file.configOffset = *offset;

    // The decoded values must be exactly what the reply decodes to: a value
    // edited by hand without its reply (or the reply without its values)
    // means nobody can tell which one was meant.
    const Section &parameters = section(sections, ParametersSection);
    QStringList known;
    // The comparison is of text, not of numbers: "4.0" does not match "4.00". The keys gathered on
    // the way become the full list of what the section may hold.
    for (const auto &[key, expected] : parameterLines(file.values())) {
        known << key;
        const QString actual = take(parameters, ParametersSection, key);
        if (actual != expected)
            fail(lineText(parameters.entries.value(key).line)
                 + QStringLiteral("%1 is %2, but ConfigText holds %3").arg(key, actual, expected));
    }
    refuseUnknown(parameters, ParametersSection, known);
    return file;
}

ConfigFile ConfigFile::load(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, in.errorString()));
    // A configuration file is a few hundred bytes; anything far larger is not one.
    constexpr qint64 MaxSize = 64 * 1024;
    // Asking for one byte more than the limit tells a file of exactly 65536 bytes, which is
    // accepted, from a larger one, without reading the rest of it.
    const QByteArray bytes = in.read(MaxSize + 1);
    if (bytes.size() > MaxSize)
        fail(QStringLiteral("%1: not a VerroLink configuration file (too large)").arg(path));
    try {
        return parse(QString::fromUtf8(bytes));
    } catch (const ConfigFileError &e) {
        // parse() does not know the path, so it is put in front of the message here.
        fail(path + QStringLiteral(": ") + e.message());
    }
}

void ConfigFile::save(const QString &path) const
{
    QByteArray bytes = toText().toUtf8();
#ifdef Q_OS_WIN
    // toText() ends its lines with a bare line feed, and the bytes are converted here before they
    // are handed over for writing.
    bytes.replace("\n", "\r\n");
#endif
    // The writer returns a text only on failure; nothing means the file was written.
    if (const std::optional<QString> failure = FileWriter::write(path, bytes))
        fail(QStringLiteral("cannot write %1: %2").arg(path, *failure));
}
