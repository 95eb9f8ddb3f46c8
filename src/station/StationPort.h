// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class SerialPort;

/// One socket's port as the operator names it: a port number of the
/// application's numbering ("3" or "COM3"), or a device path opened as it is.
struct StationPort {
    /// The text as given, trimmed: what the tile and the records call it.
    QString name;
    /// The port number, or 1 for a device path (which is outside the numbering).
    int number = 1;
    /// The device path; empty for a numbered port.
    QString path;

    /// Nothing for a text that is neither a number from 1 nor a path.
    static std::optional<StationPort> parse(const QString &text);
    /// A list separated by commas, semicolons or white space; names given
    /// twice are kept once. error says which entry is not a port.
    static QList<StationPort> parseList(const QString &text, QString *error = nullptr);
    static QString joinNames(const QList<StationPort> &ports);

    /// The backend for this port on this system, through the port map for a number.
    std::unique_ptr<SerialPort> makeBackend() const;

    bool operator==(const StationPort &) const = default;
};
