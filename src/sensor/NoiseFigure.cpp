// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoiseFigure.h"

#include <cmath>

namespace {

constexpr double PercentPerCount = 100.0 / 16384.0;

// The figure is rounded twice, as a four-digit reading would be, and the
// second rounding works on the decimal digits so that a half left by the
// first one rounds up rather than by the binary value behind it.
QString twoDecimalsOfFourDigits(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 10000)
        return QString::number(value, 'E', 3);
    if (value == 0)
        return QStringLiteral("0.00");

    const QString scientific = QString::number(std::fabs(value), 'e', 3); // d.ddde±xx
    const qint64 mantissa = QString(scientific.left(1) + scientific.mid(2, 3)).toLongLong();
    const int exponent = scientific.mid(6).toInt();

    // value = mantissa × 10^(exponent - 3); hundredths drop the digits below.
    const int decimals = 3 - exponent;
    qint64 hundredths = 0;
    if (decimals <= 2) {
        hundredths = mantissa;
        for (int i = decimals; i < 2; ++i)
            hundredths *= 10;
    } else if (decimals - 2 <= 4) {
        qint64 divisor = 1;
        for (int i = 2; i < decimals; ++i)
            divisor *= 10;
        hundredths = (mantissa + divisor / 2) / divisor;
    }

    QString text = QString::number(hundredths / 100) + QLatin1Char('.')
                   + QString::number(hundredths % 100).rightJustified(2, QLatin1Char('0'));
    if (value < 0 && hundredths != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace

void NoiseFigure::start()
{
    m_samples.fill(0.0);
}

bool NoiseFigure::record(int slot, qint32 position)
{
    if (slot < 0 || slot >= SampleCount)
        return false;
    m_samples[slot] = position;
    return true;
}

double NoiseFigure::rmsCounts() const
{
    // Summed in slot order: the empty slots add exact zeros, so this is the
    // running sum of the positions that arrived.
    double sum = 0.0;
    for (double sample : m_samples)
        sum += sample;
    const double mean = sum * 0.01;
    double squares = 0.0;
    for (double sample : m_samples) {
        const double deviation = sample - mean;
        squares += deviation * deviation;
    }
    return std::sqrt(squares * (1.0 / 99.0));
}

double NoiseFigure::percentOfFullScale() const
{
    return rmsCounts() * PercentPerCount;
}

QString NoiseFigure::resultLine() const
{
    return QStringLiteral("Rms noise = ") + percentText(percentOfFullScale()) + QStringLiteral("% of full scale.");
}

QString NoiseFigure::percentText(double percent)
{
    return twoDecimalsOfFourDigits(percent);
}
