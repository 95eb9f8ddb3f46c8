// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ConfigContext.h"
#include "ConfigWriter.h"
#include "EntryMarking.h"
#include "IntegerSetHandlers.h"
#include "OptionMenus.h"
#include "OutputLimitHandlers.h"
#include "Reprogramming.h"

#include <QObject>

class ManualSetupPage;
class SensorSession;

/// The configuration side of the main window in one piece: the Manual Setup
/// page's Set buttons and change marking, the Auto Setup page's output-limit
/// twins, the two option menus, Restore and Program. Constructing it wires
/// every control and item to its handler; each handler runs guarded, so an
/// error ends it with an error report.
class ConfigurationControls : public QObject
{
    Q_OBJECT

public:
    ConfigurationControls(SensorSession &session, ManualSetupPage &manual, const AutoSetupTwins &twins,
                          const OptionMenuItems &menu, QObject *parent = nullptr);

    ConfigWriter &writer() { return m_writer; }
    IntegerSetHandlers &integerSetters() { return m_integerSetters; }
    OutputLimitHandlers &limitSetters() { return m_limitSetters; }
    EntryMarking &marking() { return m_marking; }
    OptionMenus &optionMenus() { return m_optionMenus; }
    Reprogramming &reprogramming() { return m_reprogramming; }

private:
    void connectButtons();
    void connectMenus();
    /// The page change's steps that concern these controls.
    void connectModel();
    /// Connects a trigger to a handler run at the handler's edge.
    template<typename Sender, typename Signal, typename Handler>
    void wire(Sender *sender, Signal signal, Handler handler);

    ConfigWriter m_writer;
    ConfigContext m_context;
    IntegerSetHandlers m_integerSetters;
    OutputLimitHandlers m_limitSetters;
    EntryMarking m_marking;
    OptionMenus m_optionMenus;
    Reprogramming m_reprogramming;
};
