// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColorValue.h"
#include "Tpgraph.h"

#include <QRgb>

#include <memory>

/// The pixel value a control's colour setting paints.
constexpr QRgb rgb(int colour) { return ColorValue::toRgb(colour); }
inline constexpr QRgb Black = rgb(ColorValue::Black);
inline constexpr QRgb White = rgb(ColorValue::White);

/// A chart brought to the given size at once, as a resize would.
inline std::unique_ptr<Tpgraph> chartOfSize(int width, int height)
{
    auto chart = std::make_unique<Tpgraph>();
    chart->resize(width, height);
    chart->fitPictureToSize();
    return chart;
}
