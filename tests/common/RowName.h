// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

/// A table row's test name made from a text of the row (a command, a reply):
/// letters and digits are kept, every other character becomes "_".
inline std::string rowName(std::string_view text)
{
    std::string name;
    for (const char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    return name.empty() ? std::string("Empty") : name;
}

inline std::string rowName(const char *text)
{
    return rowName(std::string_view(text));
}

inline std::string rowName(const QString &text)
{
    return rowName(text.toStdString());
}

inline std::string rowName(const QByteArray &text)
{
    return rowName(std::string_view(text.constData(), size_t(text.size())));
}
