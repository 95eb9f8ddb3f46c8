// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputLimitRules.h"

struct ConfigContext;
struct OutputLimitRow;
class IntegerSetHandlers;

/// The Set buttons of the three output-limit rows on both pages. Every write
/// goes through the Manual Setup row; the Auto Setup buttons hand their value
/// over first.
class OutputLimitHandlers
{
public:
    OutputLimitHandlers(const ConfigContext &context, IntegerSetHandlers &integerSetters);

    void BtnSetTopLimitClick();
    void BtnSetBottomLimitClick();
    void BtnSetDropoutClick();

    void BtnSetTopClick();
    void BtnSetBotClick();
    void BtnSetDropClick();

private:
    void setLimit(LimitRow row);
    void writeLimit(LimitRow row, qint32 counts);
    void handOver(LimitRow row);

    const ConfigContext &m_context;
    IntegerSetHandlers &m_integerSetters;
};
