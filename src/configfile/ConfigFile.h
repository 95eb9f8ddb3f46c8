// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ConfigDescription.h"
#include "SensorIdentity.h"

#include <QDateTime>
#include <QString>

struct SensorState;

/// A sensor's configuration kept in a file: the identity of the sensor it
/// was read from, when, the configuration reply exactly as received and
/// the values decoded from it. The reply is what is written back; the
/// decoded values are for people, and a file whose values do not follow
/// from its reply is refused. Plain text, "Key = Value" lines in sections,
/// described in docs/config-file.md.
class ConfigFile
{
public:
    static constexpr int FormatVersion = 1;
    static inline const QString MagicKey = QStringLiteral("VerroLinkConfiguration");
    static inline const QString Suffix = QStringLiteral("vlcfg");

    SensorIdentity identity;
    SensorModel model = SensorModel::Verro2Coil;
    QDateTime readAt;
    /// The configuration reply, trimmed, exactly as the sensor sent it.
    QString configText;
    /// The installation's ConfigOffset the values were decoded with.
    qint32 configOffset = 0;

    /// The sensor last read: its identity, model and configuration reply.
    /// Throws ConfigFileError when the reply cannot be written back.
    static ConfigFile fromSensor(const SensorState &state, const QDateTime &readAt);

    /// Reads a file's text. Throws ConfigFileError (without the file name)
    /// when it is not a configuration file of a format this program reads,
    /// when a value is missing, unknown, repeated or not what the reply
    /// decodes to, or when the reply cannot be written back.
    static ConfigFile parse(const QString &text);
    /// The file's text.
    QString toText() const;

    /// parse() of the file at path; errors name the file.
    static ConfigFile load(const QString &path);
    /// Replaces the file at path whole or not at all; errors name the file.
    void save(const QString &path) const;

    DecodingContext context() const;
    /// The decoded values, as in the file's [Parameters] section.
    QList<DescribedValue> values() const { return ConfigDescription::describe(configText, context()); }
};
