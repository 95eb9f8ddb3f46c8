// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigurationControls.h"

#include "HandlerGuard.h"
#include "ManualSetupPage.h"
#include "SensorSession.h"

#include <QAction>
#include <QPushButton>

// Builds the handler groups around one shared ConfigContext, then connects buttons, menu items and
// two model signals to them. The initialisers run in the header's declaration order, and that
// order matters: the context keeps a reference to m_writer, each group is given the context,
// m_limitSetters also takes the integer setters, and m_optionMenus takes the marking. A click or
// menu choice passes through wire, which starts the group's coroutine under runGuarded with the
// session's prompts. The groups meet only through the context and those two direct links.
ConfigurationControls::ConfigurationControls(SensorSession &session, ManualSetupPage &manual,
                                             const AutoSetupTwins &twins, const OptionMenuItems &menu, QObject *parent)
    : QObject(parent)
    , m_writer(session.parts(), session.detection())
    , m_context{session.parts(), manual, twins, menu, m_writer}
    , m_integerSetters(m_context)
    , m_limitSetters(m_context, m_integerSetters)
    , m_marking(m_context)
    , m_optionMenus(m_context, m_marking)
    , m_reprogramming(m_context)
{
    connectButtons();
    connectMenus();
    connectModel();
}

// Both connections use this object as their context, so Qt drops them when it is destroyed. The
// manual page is captured as a bare pointer and must live as long as they do.
void ConfigurationControls::connectModel()
{
    const SessionModel &model = m_context.session.model;
    ManualSetupPage *manual = &m_context.manual;
    connect(&model, &SessionModel::entriesShownAsStored, this, [manual] { manual->paintEntriesNormal(); });
    connect(&model, &SessionModel::outputLimitsLaidOut, this, [this] { m_optionMenus.ShowOutputLayout(); });
}

// The handler is copied into the connection, so the short lambdas passed in may be temporaries.
// What they capture are pointers to members of this object, which is also the connection's
// context.
template<typename Sender, typename Signal, typename Handler>
void ConfigurationControls::wire(Sender *sender, Signal signal, Handler handler)
{
    // The menu items are null by default, so a control that was not supplied stays unconnected.
    if (!sender)
        return;
    PromptService &prompts = m_context.session.prompts;
    // The handler's coroutine starts here and runs on by itself.
    connect(sender, signal, this, [&prompts, handler] { runGuarded(prompts, handler()); });
}

// Each limit has two Set handlers, one for the manual button and one for the twin, whereas the
// change marking uses one handler for both entries.
void ConfigurationControls::connectButtons()
{
    const ManualSetupPage &page = m_context.manual;
    IntegerSetHandlers *integers = &m_integerSetters;
    OutputLimitHandlers *limits = &m_limitSetters;
    const auto clicked = &QPushButton::clicked;

    wire(page.BtnSetRange(), clicked, [integers] { return integers->BtnSetRangeClick(); });
    wire(page.BtnSetShift(), clicked, [integers] { return integers->BtnSetShiftClick(); });
    wire(page.BtnSetFilter(), clicked, [integers] { return integers->BtnSetFilterClick(); });
    wire(page.BtnSetOutputOffset(), clicked, [integers] { return integers->BtnSetOutputOffsetClick(); });
    wire(page.BtnSetActResp(), clicked, [integers] { return integers->BtnSetActRespClick(); });
    wire(page.BtnSetClosedSwitch(), clicked, [integers] { return integers->BtnSetClosedSwitchClick(); });
    wire(page.BtnSetOpenSwitch(), clicked, [integers] { return integers->BtnSetOpenSwitchClick(); });

    wire(page.BtnSetTopLimit(), clicked, [limits] { return limits->BtnSetTopLimitClick(); });
    wire(page.BtnSetBottomLimit(), clicked, [limits] { return limits->BtnSetBottomLimitClick(); });
    wire(page.BtnSetDropout(), clicked, [limits] { return limits->BtnSetDropoutClick(); });
    wire(m_context.twins.top.setButton, clicked, [limits] { return limits->BtnSetTopClick(); });
    wire(m_context.twins.bottom.setButton, clicked, [limits] { return limits->BtnSetBotClick(); });
    wire(m_context.twins.dropout.setButton, clicked, [limits] { return limits->BtnSetDropClick(); });
}

void ConfigurationControls::connectMenus()
{
    const OptionMenuItems &menu = m_context.menu;
    OptionMenus *options = &m_optionMenus;
    Reprogramming *reprogramming = &m_reprogramming;
    const auto triggered = &QAction::triggered;

    // The mode-byte items must not keep the tick Qt gives them when chosen:
    // the re-read ticks what the sensor reports.
    const auto option = [this, options, triggered](QAction *item, QCoro::Task<> (OptionMenus::*handler)()) {
        // The tick is undone before the handler is called, so the handler's first steps already
        // run with the menu as it was before the choice.
        wire(item, triggered, [options, item, handler] {
            OptionMenus::undoOwnTick(item);
            return (options->*handler)();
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
    // This item is wired without undoOwnTick and so keeps the tick Qt gives it; the tick itself is
    // the setting that outputAsCount() reports.
    wire(menu.Outputascount1, triggered, [options] { return options->Outputascount1Click(); });

    wire(menu.RestoreSettings, triggered, [reprogramming] { return reprogramming->RestoreSettingsClick(); });
    wire(menu.Program1, triggered, [reprogramming] { return reprogramming->Program1Click(); });
}
