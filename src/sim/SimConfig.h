// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <optional>

/// The simulated sensor's stored configuration, as raw wire values: what the
/// "Cal" writes store and the "C" reply reports.
struct SimConfig {
    /// The nine parameters in the order of their "Cal" letters after "#".
    enum Param { Range, Shift, OutputOffset, TopOutputLimit, BottomOutputLimit,
                 ActivatorResponse, DropoutLevel, HighProximityLevel, LowProximityLevel,
                 ParamCount };

    /// Letters of the "Cal" writes, "#" first, then one per Param.
    static constexpr char Letters[] = "#RSOTBADHL";

    quint8 systemOffset = 0x20;
    /// Positions 3-4 of the configuration line; "Piggy#" writes them with the factor.
    QByteArray systemSuffix = QByteArrayLiteral("04");
    quint8 modeByte = 0;
    quint8 dataFilter = 1;
    std::array<quint16, ParamCount> params{};

    quint16 param(Param p) const { return params[static_cast<std::size_t>(p)]; }
    void setParam(Param p, quint16 v) { params[static_cast<std::size_t>(p)] = v; }
    /// A 16-bit parameter read as a signed count.
    qint16 signedParam(Param p) const { return static_cast<qint16>(param(p)); }

    /// The parameter named by a "Cal" letter other than "#".
    static std::optional<Param> paramForLetter(char letter);

    /// The configuration reply without its carriage return: exactly 54
    /// characters, "SSxx,MMFF,RRRR,SSSS,OOOO,TTTT,BBBB,AAAA,DDDD,HHHH,LLLL".
    QByteArray toLine() const;
};
