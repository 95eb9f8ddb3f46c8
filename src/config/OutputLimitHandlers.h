// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputLimitRules.h"
#include "StopToken.h"

#include <QCoroTask>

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

    QCoro::Task<> BtnSetTopLimitClick();
    QCoro::Task<> BtnSetBottomLimitClick();
    QCoro::Task<> BtnSetDropoutClick();

    QCoro::Task<> BtnSetTopClick();
    QCoro::Task<> BtnSetBotClick();
    QCoro::Task<> BtnSetDropClick();

private:
    QCoro::Task<> setLimit(LimitRow row);
    QCoro::Task<> writeLimit(LimitRow row, qint32 counts, StopToken stop);
    QCoro::Task<> handOver(LimitRow row);

    const ConfigContext &m_context;
    IntegerSetHandlers &m_integerSetters;
};
