// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// The hourglass. The layers below the windows only ask for it; the
/// application shows it. Requests nest: the hourglass shows while any holds.
class BusyIndicator
{
public:
    virtual ~BusyIndicator() = default;
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;
};

/// The hourglass for as long as the scope lasts, however it ends, a port
/// error included.
class BusyScope
{
public:
    explicit BusyScope(BusyIndicator &indicator)
        : m_indicator(indicator)
    {
        m_indicator.beginBusy();
    }
    ~BusyScope() { m_indicator.endBusy(); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    BusyIndicator &m_indicator;
};

/// No hourglass at all, for programs without windows and for tests.
class NoBusyIndicator : public BusyIndicator
{
public:
    void beginBusy() override {}
    void endBusy() override {}
};
