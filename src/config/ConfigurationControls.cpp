// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigurationControls.h"

#include "HandlerGuard.h"
#include "ManualSetupPage.h"
#include "Session.h"

#include <QAction>
#include <QPushButton>

ConfigurationControls::ConfigurationControls(Session &session, SensorReader &reader, ManualSetupPage &manual,
                                             const AutoSetupTwins &twins, const OptionMenuItems &menu, QObject *parent)
    : QObject(parent)
    , m_writer(session, reader)
    , m_context{session, manual, twins, menu, m_writer}
    , m_integerSetters(m_context)
    , m_limitSetters(m_context, m_integerSetters)
    , m_marking(m_context)
    , m_optionMenus(m_context, m_marking)
    , m_reprogramming(m_context)
{
    connectButtons();
    connectMenus();
}

template<typename Sender, typename Signal, typename Handler>
void ConfigurationControls::wire(Sender *sender, Signal signal, Handler handler)
{
    if (!sender)
        return;
    PromptService &prompts = m_context.session.prompts;
    connect(sender, signal, this, [&prompts, handler] { runGuarded(prompts, handler); });
}

void ConfigurationControls::connectButtons()
{
    const ManualSetupPage &page = m_context.manual;
    IntegerSetHandlers *integers = &m_integerSetters;
    OutputLimitHandlers *limits = &m_limitSetters;
    const auto clicked = &QPushButton::clicked;

    wire(page.BtnSetRange(), clicked, [integers] { integers->BtnSetRangeClick(); });
    wire(page.BtnSetShift(), clicked, [integers] { integers->BtnSetShiftClick(); });
    wire(page.BtnSetFilter(), clicked, [integers] { integers->BtnSetFilterClick(); });
    wire(page.BtnSetOutputOffset(), clicked, [integers] { integers->BtnSetOutputOffsetClick(); });
    wire(page.BtnSetActResp(), clicked, [integers] { integers->BtnSetActRespClick(); });
    wire(page.BtnSetClosedSwitch(), clicked, [integers] { integers->BtnSetClosedSwitchClick(); });
    wire(page.BtnSetOpenSwitch(), clicked, [integers] { integers->BtnSetOpenSwitchClick(); });

    wire(page.BtnSetTopLimit(), clicked, [limits] { limits->BtnSetTopLimitClick(); });
    wire(page.BtnSetBottomLimit(), clicked, [limits] { limits->BtnSetBottomLimitClick(); });
    wire(page.BtnSetDropout(), clicked, [limits] { limits->BtnSetDropoutClick(); });
    wire(m_context.twins.top.setButton, clicked, [limits] { limits->BtnSetTopClick(); });
    wire(m_context.twins.bottom.setButton, clicked, [limits] { limits->BtnSetBotClick(); });
    wire(m_context.twins.dropout.setButton, clicked, [limits] { limits->BtnSetDropClick(); });
}

void ConfigurationControls::connectMenus()
{
    const OptionMenuItems &menu = m_context.menu;
    OptionMenus *options = &m_optionMenus;
    Reprogramming *reprogramming = &m_reprogramming;
    const auto triggered = &QAction::triggered;

    // The mode-byte items must not keep the tick Qt gives them when chosen:
    // the re-read ticks what the sensor reports.
    const auto option = [this, options, triggered](QAction *item, void (OptionMenus::*handler)()) {
        wire(item, triggered, [options, item, handler] {
            OptionMenus::undoOwnTick(item);
            (options->*handler)();
        });
    };
    option(menu.AnalogNormal1, &OptionMenus::AnalogNormal1Click);
    option(menu.PWM250Hz1, &OptionMenus::PWM250Hz1Click);
    option(menu.PWM1kHz1, &OptionMenus::PWM1kHz1Click);
    option(menu.Vee1, &OptionMenus::Vee1Click);
    option(menu.Reverse1, &OptionMenus::Reverse1Click);
    option(menu.StickyPosition1, &OptionMenus::StickyPosition1Click);
    option(menu.Default11, &OptionMenus::Default11Click);
    option(menu.Default01, &OptionMenus::Default01Click);
    option(menu.StickySwitch1, &OptionMenus::StickySwitch1Click);
    option(menu.ReverseSwitch1, &OptionMenus::ReverseSwitch1Click);
    wire(menu.Outputascount1, triggered, [options] { options->Outputascount1Click(); });

    wire(menu.RestoreSettings, triggered, [reprogramming] { reprogramming->RestoreSettingsClick(); });
    wire(menu.Program1, triggered, [reprogramming] { reprogramming->Program1Click(); });
}
