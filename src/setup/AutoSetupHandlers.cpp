// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSetupHandlers.h"

#include "AutoSetupPage.h"
#include "AutoSetupPoller.h"
#include "AutoSetupRules.h"
#include "BusyIndicator.h"
#include "ConfigWriter.h"
#include "HandlerGuard.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorReader.h"
#include "SensorState.h"
#include "Session.h"
#include "SessionFlags.h"
#include "SetPointProgramming.h"
#include "UpDown.h"
#include "VoltsEntry.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

namespace {

MarkerState markerState(const QLabel *marker)
{
    return {!marker->isHidden(), marker->x()};
}

} // namespace

AutoSetupHandlers::AutoSetupHandlers(Session &session, AutoSetupPage &page, const AutoSetupPoller &poller,
                                     ConfigWriter &writer, SensorReader &reader, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_page(page)
    , m_poller(poller)
    , m_writer(writer)
    , m_reader(reader)
{
    connectButtons();
    m_page.installEventFilter(this);
}

void AutoSetupHandlers::connectButtons()
{
    PromptService &prompts = m_session.prompts;
    const auto wire = [this, &prompts](QPushButton *button, void (AutoSetupHandlers::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, &prompts, handler] {
            runGuarded(prompts, [this, handler] { (this->*handler)(); });
        });
    };
    wire(m_page.BtnSetMin(), &AutoSetupHandlers::BtnSetMinClick);
    wire(m_page.BtnSetMax(), &AutoSetupHandlers::BtnSetMaxClick);
    wire(m_page.BtnClosedSwitchPoint(), &AutoSetupHandlers::BtnClosedSwitchPointClick);
    wire(m_page.BtnOpenSwitchPoint(), &AutoSetupHandlers::BtnOpenSwitchPointClick);
    wire(m_page.Button1(), &AutoSetupHandlers::Button1Click);
    wire(m_page.BtnProgram(), &AutoSetupHandlers::BtnProgramClick);
}

bool AutoSetupHandlers::eventFilter(QObject *watched, QEvent *event)
{
    // A page switch shows the page; the window being restored does not.
    if (watched == &m_page && event->type() == QEvent::Show && !event->spontaneous())
        runGuarded(m_session.prompts, [this] { TabAutoSetShow(); });
    return QObject::eventFilter(watched, event);
}

void AutoSetupHandlers::TabAutoSetShow()
{
    const bool rotary = m_session.state.Type.IsRotary;
    m_page.Label27()->setVisible(!rotary);
    m_page.BtnSetMin()->setText(rotary ? QStringLiteral("Minimum Output Position")
                                       : QStringLiteral("Minimum Travel Set Point"));
    m_page.BtnSetMax()->setText(rotary ? QStringLiteral("Maximum Output Position")
                                       : QStringLiteral("Maximum Travel Set Point"));
}

bool AutoSetupHandlers::capture(CaptureButton which)
{
    const AutoSetupMarkers markers{markerState(m_page.MinSetPoint()), markerState(m_page.MaxSetPoint()),
                                   markerState(m_page.SwitchClosed()), markerState(m_page.SwitchOpen())};
    const CaptureDecision decision =
        AutoSetupRules::capture(which, m_poller.LastBarX(), markers, m_session.state.Type.IsRotary,
                                m_session.state.Config.Mode.isSet(ModeFlags::ReverseSwitch));
    if (!decision.accepted) {
        m_session.prompts.message(decision.notice, AutoSetupRules::NoticeTitle);
        return false;
    }
    QLabel *marker = nullptr;
    switch (which) {
    case CaptureButton::BtnSetMin:
        marker = m_page.MinSetPoint();
        m_capturedMin = m_poller.LastPosition();
        break;
    case CaptureButton::BtnSetMax:
        marker = m_page.MaxSetPoint();
        m_capturedMax = m_poller.LastPosition();
        break;
    case CaptureButton::BtnClosedSwitchPoint:
        marker = m_page.SwitchClosed();
        m_capturedHighSwitch = m_poller.LastPosition();
        break;
    case CaptureButton::BtnOpenSwitchPoint:
        marker = m_page.SwitchOpen();
        m_capturedLowSwitch = m_poller.LastPosition();
        break;
    }
    marker->move(decision.markerLeft, marker->y());
    marker->show();
    return true;
}

void AutoSetupHandlers::BtnSetMinClick()
{
    capture(CaptureButton::BtnSetMin);
}

void AutoSetupHandlers::BtnSetMaxClick()
{
    capture(CaptureButton::BtnSetMax);
}

void AutoSetupHandlers::BtnClosedSwitchPointClick()
{
    capture(CaptureButton::BtnClosedSwitchPoint);
}

void AutoSetupHandlers::BtnOpenSwitchPointClick()
{
    capture(CaptureButton::BtnOpenSwitchPoint);
}

void AutoSetupHandlers::Button1Click()
{
    for (QLabel *marker : {m_page.MinSetPoint(), m_page.MaxSetPoint(), m_page.SwitchClosed(), m_page.SwitchOpen()})
        marker->hide();
    m_page.BtnProgram()->setEnabled(false);
}

void AutoSetupHandlers::setProgrammingControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_page.BtnProgram(), m_page.BtnSetMin(), m_page.BtnSetMax(),
                                                       m_page.BtnOpenSwitchPoint(), m_page.BtnClosedSwitchPoint(),
                                                       m_page.Panel32(), m_page.GrpAutoSetup()})
        w->setEnabled(enabled);
}

void AutoSetupHandlers::BtnProgramClick()
{
    SensorLink &link = m_session.link;
    SessionFlags &flags = m_session.flags;
    QWidget *window = m_page.window();
    window->setEnabled(false);
    BusyScope busy(m_session.busy);
    setProgrammingControlsEnabled(false);
    flags.ProgrammingBusy = true;
    // Given back however programming ends, a port error included.
    const auto restore = qScopeGuard([this, window, &flags] {
        flags.ProgrammingBusy = false;
        window->setEnabled(true);
        setProgrammingControlsEnabled(true);
    });

    // The reply of the poll in flight must be taken before the first write
    // goes out, so that no reply is taken for another.
    link.awaitPacket(Receiver::CmdResponsePkt, [&link] { return !link.transactionOpen(); });

    // What could not be programmed, and why: told in one message at the end.
    QStringList warnings;
    bool setPointsWritten = false;
    const bool setPointsShown = !m_page.MinSetPoint()->isHidden() || !m_page.MaxSetPoint()->isHidden();
    if (setPointsShown && m_session.state.Type.IsRotary) {
        setPointsWritten = ProgramRotarySetPoints();
    } else if (setPointsShown) {
        const QString problem = programLinearSetPoints();
        setPointsWritten = problem.isEmpty();
        if (!setPointsWritten)
            warnings << problem;
    }

    if (!m_page.SwitchClosed()->isHidden() && !m_page.SwitchOpen()->isHidden()) {
        const SensorTypeFlags &type = m_session.state.Type;
        const QString problem = SetPointProgramming::switchProblem(m_capturedHighSwitch, m_capturedLowSwitch,
                                                                   type.IsRotary, type.RotaryReversed);
        if (!problem.isEmpty())
            warnings << problem;
        for (const QString &command : SetPointProgramming::switchCommands(m_capturedHighSwitch, m_capturedLowSwitch,
                                                                          type.IsRotary, type.RotaryReversed))
            sendDirect(command);
    } else {
        warnings << SetPointProgramming::missingSwitchPointsWarning(setPointsWritten);
    }
    if (!warnings.isEmpty())
        m_session.prompts.message(warnings.join(QLatin1Char('\n')), QStringLiteral("Warning"));

    link.delay(RereadDelayMs);
    m_reader.reread(true);
}

QString AutoSetupHandlers::programLinearSetPoints()
{
    const SensorConfig &config = m_session.state.Config;
    const LinearTravel travel{m_capturedMin,        m_capturedMax, config.TopOutputLimit, config.BottomOutputLimit,
                              config.OutputOffset, m_session.state.sensor().OutputCountSpan()};
    // A value that does not fit the sensor's four digits would leave it
    // half-programmed: then neither of the pair goes out.
    const QString problem = SetPointProgramming::travelProblem(travel);
    if (!problem.isEmpty())
        return problem;
    for (const QString &command : SetPointProgramming::linearCommands(travel))
        sendDirect(command);
    return {};
}

bool AutoSetupHandlers::ProgramRotarySetPoints()
{
    const SensorState &state = m_session.state;
    RotaryTravel travel;
    travel.minShown = !m_page.MinSetPoint()->isHidden();
    travel.maxShown = !m_page.MaxSetPoint()->isHidden();
    travel.CapturedMin = m_capturedMin;
    travel.CapturedMax = m_capturedMax;
    travel.pwmOutput = state.Config.Mode.isSet(ModeFlags::OutputKind0);
    travel.topPercent = m_page.UdPwmTop2()->position();
    travel.bottomPercent = m_page.UdPwmBot2()->position();
    travel.topVolts = m_page.EdAnTop2()->volts();
    travel.bottomVolts = m_page.EdAnBot2()->volts();
    travel.voltsPerCount = state.sensor().VoltsPerCount();
    const RotaryProgram program = SetPointProgramming::rotaryProgram(travel);
    if (program.writes.isEmpty())
        return false;
    m_writer.writeParameters(program.writes);
    m_reader.reread(false);
    return true;
}

void AutoSetupHandlers::sendDirect(const QString &command)
{
    SensorLink &link = m_session.link;
    link.send(command.toLatin1());
    link.sendTerminator();
    link.delay(WriteDelayMs);
}
