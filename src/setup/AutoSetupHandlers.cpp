// SPDX-License-Identifier: GPL-3.0-or-later
#include "AutoSetupHandlers.h"

#include "AutoSetupPage.h"
#include "AutoSetupLiveView.h"
#include "AutoSetupRules.h"
#include "BusyIndicator.h"
#include "ConfigWriter.h"
#include "HandlerGuard.h"
#include "PromptService.h"
#include "RecordFactory.h"
#include "SensorLink.h"
#include "SensorState.h"
#include "Session.h"
#include "LinkOwner.h"
#include "SessionModel.h"
#include "Waits.h"
#include "SetPointProgramming.h"
#include "UpDown.h"
#include "VoltsEntry.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// Turns the live line into captured set points and programs them into the sensor. A capture asks
// the rules whether the point is acceptable, then stores the live view's last position and moves
// the matching marker under the line. From then on the marker's visibility says whether the stored
// number counts, for programming and for the record alike. Programming holds the link as a user
// activity, sends the travel points, then the switch points, shows the collected warnings together
// and reads the configuration again. Scope guards write the record and give the controls back on
// every way out.
MarkerState markerState(const QLabel *marker)
{
    // isHidden() reports the marker's own flag, unlike isVisible(), which is also false while a
    // parent such as the page is hidden.
    return {!marker->isHidden(), marker->x()};
}

} // namespace

AutoSetupHandlers::AutoSetupHandlers(Session &session, AutoSetupPage &page, const AutoSetupLiveView &live,
                                     ConfigWriter &writer, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_page(page)
    , m_live(live)
    , m_writer(writer)
{
    connectButtons();
    m_page.installEventFilter(this);
}

void AutoSetupHandlers::connectButtons()
{
    PromptService &prompts = m_session.prompts;
    // Each handler is a coroutine started by the click and handed to runGuarded with the session's
    // prompts, so the five buttons share one way of running.
    const auto wire = [this, &prompts](QPushButton *button, QCoro::Task<> (AutoSetupHandlers::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, &prompts, handler] { runGuarded(prompts, (this->*handler)()); });
    };
    wire(m_page.BtnSetMin(), &AutoSetupHandlers::BtnSetMinClick);
    wire(m_page.BtnSetMax(), &AutoSetupHandlers::BtnSetMaxClick);
    wire(m_page.BtnClosedSwitchPoint(), &AutoSetupHandlers::BtnClosedSwitchPointClick);
    wire(m_page.BtnOpenSwitchPoint(), &AutoSetupHandlers::BtnOpenSwitchPointClick);
    wire(m_page.BtnProgram(), &AutoSetupHandlers::BtnProgramClick);
    // Clearing the markers is a plain call without waits, hence the lambda instead of the
    // coroutine wiring.
    connect(m_page.Button1(), &QPushButton::clicked, this,
            [this, &prompts] { runGuarded(prompts, [this] { Button1Click(); }); });
}

bool AutoSetupHandlers::eventFilter(QObject *watched, QEvent *event)
{
    // A page switch shows the page; the window being restored does not.
    if (watched == &m_page && event->type() == QEvent::Show && !event->spontaneous())
        runGuarded(m_session.prompts, [this] { TabAutoSetShow(); });
    // The show event is only observed; it goes on to the page as usual.
    return QObject::eventFilter(watched, event);
}

void AutoSetupHandlers::TabAutoSetShow()
{
    // Read at each show, so the captions follow a sensor type that changed while another page was
    // open.
    const bool rotary = m_session.model.state().Type.IsRotary;
    m_page.Label27()->setVisible(!rotary);
    m_page.BtnSetMin()->setText(rotary ? QStringLiteral("Minimum Output Position")
                                       : QStringLiteral("Minimum Travel Set Point"));
    m_page.BtnSetMax()->setText(rotary ? QStringLiteral("Maximum Output Position")
                                       : QStringLiteral("Maximum Travel Set Point"));
}

QCoro::Task<bool> AutoSetupHandlers::capture(CaptureButton which)
{
    const AutoSetupMarkers markers{markerState(m_page.MinSetPoint()), markerState(m_page.MaxSetPoint()),
                                   markerState(m_page.SwitchClosed()), markerState(m_page.SwitchOpen())};
    // The rules judge the drawn line's x against all four markers as they stand, before anything
    // is changed. A refusal therefore leaves both the markers and the stored positions as they
    // were.
    const CaptureDecision decision =
        AutoSetupRules::capture(which, m_live.LastBarX(), markers, m_session.model.state().Type.IsRotary,
                                m_session.model.state().Config.Mode.isSet(ModeFlags::ReverseSwitch));
    if (!decision.accepted) {
        co_await m_session.prompts.message(decision.notice, AutoSetupRules::NoticeTitle);
        co_return false;
    }
    QLabel *marker = nullptr;
    switch (which) {
    case CaptureButton::BtnSetMin:
        marker = m_page.MinSetPoint();
        // This is the position of the line last drawn, not a fresh reading, so the stored number
        // and the marker belong to the same line on the bar.
        m_capturedMin = m_live.LastPosition();
        break;
    case CaptureButton::BtnSetMax:
        marker = m_page.MaxSetPoint();
        m_capturedMax = m_live.LastPosition();
        break;
    case CaptureButton::BtnClosedSwitchPoint:
        marker = m_page.SwitchClosed();
        m_capturedHighSwitch = m_live.LastPosition();
        break;
    case CaptureButton::BtnOpenSwitchPoint:
        marker = m_page.SwitchOpen();
        m_capturedLowSwitch = m_live.LastPosition();
        break;
    }
    // Only x follows the line; each marker keeps its own height.
    marker->move(decision.markerLeft, marker->y());
    marker->show();
    co_return true;
}

QCoro::Task<> AutoSetupHandlers::BtnSetMinClick()
{
    co_await capture(CaptureButton::BtnSetMin);
}

QCoro::Task<> AutoSetupHandlers::BtnSetMaxClick()
{
    co_await capture(CaptureButton::BtnSetMax);
}

QCoro::Task<> AutoSetupHandlers::BtnClosedSwitchPointClick()
{
    co_await capture(CaptureButton::BtnClosedSwitchPoint);
}

QCoro::Task<> AutoSetupHandlers::BtnOpenSwitchPointClick()
{
    co_await capture(CaptureButton::BtnOpenSwitchPoint);
}

void AutoSetupHandlers::Button1Click()
{
    // The captured numbers stay in their members; hiding the markers is what takes them out of
    // programming and the record.
    for (QLabel *marker : {m_page.MinSetPoint(), m_page.MaxSetPoint(), m_page.SwitchClosed(), m_page.SwitchOpen()})
        marker->hide();
    // With no marker left there is nothing to program. The live view judges the button again when
    // its next pass begins.
    m_page.BtnProgram()->setEnabled(false);
}

void AutoSetupHandlers::setProgrammingControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_page.BtnProgram(), m_page.BtnSetMin(), m_page.BtnSetMax(),
                                                       m_page.BtnOpenSwitchPoint(), m_page.BtnClosedSwitchPoint(),
                                                       m_page.Panel32(), m_page.GrpAutoSetup()})
        w->setEnabled(enabled);
}

QCoro::Task<> AutoSetupHandlers::BtnProgramClick()
{
    // The window can be destroyed while the coroutine is suspended. The pointer then turns null,
    // and the guard below leaves the page's widgets alone.
    const QPointer<QWidget> window = m_page.window();
    window->setEnabled(false);
    BusyScope busy(m_session.busy);
    setProgrammingControlsEnabled(false);
    // Given back however programming ends, a port error included.
    const auto restore = qScopeGuard([this, window] {
        if (!window)
            return;
        window->setEnabled(true);
        setProgrammingControlsEnabled(true);
    });

    // The poll's exchange on the wire is answered before the first write
    // goes out, so that no reply is taken for another; the poll then waits.
    const ActivityScope action = m_session.owner.begin(ActivityKind::UserAction, QStringLiteral("Program Sensor"));
    // Leaving here makes no record, since the recording guard is set up only further down; the
    // controls are still given back.
    if (!co_await action.acquire())
        co_return;
    const StopToken stop = action.stop();
    m_sent.clear();
    // The result is dropped on purpose: it empties the writer's list, so that commands from
    // earlier writes do not enter this record.
    m_writer.takeSent();
    // The one record of this programming, however it ends.
    QStringList warnings;
    // The warnings are held by reference and so must be declared before this guard. Being declared
    // after the activity, the guard runs first on the way out, and the record is made while the
    // activity is still held.
    const auto recorded = qScopeGuard([this, &warnings, stop] { reportProgramming(warnings, stop.cancelled()); });

    // What could not be programmed, and why: told in one message at the end.
    bool setPointsWritten = false;
    // One shown marker is enough to start the travel branch; the switch points further down need
    // both of theirs.
    const bool setPointsShown = !m_page.MinSetPoint()->isHidden() || !m_page.MaxSetPoint()->isHidden();
    // A copy, so the same sensor type governs travel and switch points across all the waits in
    // between.
    const SensorTypeFlags type = m_session.model.state().Type;
    if (setPointsShown && type.IsRotary) {
        setPointsWritten = co_await ProgramRotarySetPoints(stop);
    } else if (setPointsShown) {
        const QString problem = co_await programLinearSetPoints(stop);
        // An empty problem stands for success. Any text becomes a warning, and programming still
        // goes on to the switch points.
        setPointsWritten = problem.isEmpty();
        if (!setPointsWritten)
            warnings << problem;
    }
    if (stop.cancelled())
        co_return;

    if (!m_page.SwitchClosed()->isHidden() && !m_page.SwitchOpen()->isHidden()) {
        // The check and the commands below take the same four arguments, so they judge the same
        // pair of points.
        const QString problem = SetPointProgramming::switchProblem(m_capturedHighSwitch, m_capturedLowSwitch,
                                                                   type.IsRotary, type.RotaryReversed);
        if (!problem.isEmpty())
            warnings << problem;
        for (const QString &command : SetPointProgramming::switchCommands(m_capturedHighSwitch, m_capturedLowSwitch,
                                                                          type.IsRotary, type.RotaryReversed)) {
            // Commands go out one at a time, each with its settling time, and a stop between two
            // of them keeps the rest from being sent.
            co_await sendDirect(command, stop);
            if (stop.cancelled())
                co_return;
        }
    } else {
        // The text depends on whether the travel was written, so the travel branch must come
        // first.
        warnings << SetPointProgramming::missingSwitchPointsWarning(setPointsWritten);
    }
    // The message is awaited before the new reading, so the reading starts only once the user has
    // answered. A stop closes the wait and skips the reading.
    if (!warnings.isEmpty()) {
        co_await m_session.prompts.message(warnings.join(QLatin1Char('\n')), QStringLiteral("Warning"),
                                           PromptService::Buttons::Ok, stop);
        if (stop.cancelled())
            co_return;
    }

    // One second for the sensor after the last write, then the configuration is read back even
    // when there were warnings.
    if (!co_await paceFor(RereadDelay, stop))
        co_return;
    co_await m_writer.reread(true, stop);
}

QCoro::Task<QString> AutoSetupHandlers::programLinearSetPoints(StopToken stop)
{
    const SensorState &state = m_session.model.state();
    const SensorConfig &config = state.Config;
    const LinearTravel travel{m_capturedMin,        m_capturedMax, config.TopOutputLimit, config.BottomOutputLimit,
                              config.OutputOffset, state.sensor().OutputCountSpan()};
    // A value that does not fit the sensor's four digits would leave it
    // half-programmed: then neither of the pair goes out.
    const QString problem = SetPointProgramming::travelProblem(travel);
    if (!problem.isEmpty())
        co_return problem;
    // The check above has passed for the whole pair before the first command leaves. A stop breaks
    // the loop and still returns an empty text, so the caller must look at the stop token itself.
    for (const QString &command : SetPointProgramming::linearCommands(travel)) {
        co_await sendDirect(command, stop);
        if (stop.cancelled())
            break;
    }
    co_return QString();
}

QCoro::Task<bool> AutoSetupHandlers::ProgramRotarySetPoints(StopToken stop)
{
    const SensorState &state = m_session.model.state();
    RotaryTravel travel;
    // Both captured numbers are passed along whatever the markers say; these two flags tell which
    // of them count.
    travel.minShown = !m_page.MinSetPoint()->isHidden();
    travel.maxShown = !m_page.MaxSetPoint()->isHidden();
    travel.CapturedMin = m_capturedMin;
    travel.CapturedMax = m_capturedMax;
    travel.pwmOutput = state.Config.Mode.isSet(ModeFlags::OutputKind0);
    // The limits come from the page's entries, in percent and in volts alike, together with the
    // flag for the output kind.
    travel.topPercent = m_page.UdPwmTop2()->position();
    travel.bottomPercent = m_page.UdPwmBot2()->position();
    travel.topVolts = m_page.EdAnTop2()->volts();
    travel.bottomVolts = m_page.EdAnBot2()->volts();
    travel.voltsPerCount = state.sensor().VoltsPerCount();
    const RotaryProgram program = SetPointProgramming::rotaryProgram(travel);
    // Nothing to write returns false, which the caller uses to word its warning about missing
    // switch points.
    if (program.writes.isEmpty())
        co_return false;
    co_await m_writer.writeParameters(program.writes, stop);
    // True here says that writing was begun, not that it finished; the caller tests the stop token
    // before going on.
    if (stop.cancelled())
        co_return true;
    co_await m_writer.reread(false, stop);
    co_return true;
}

void AutoSetupHandlers::reportProgramming(const QStringList &warnings, bool cancelled)
{
    SessionModel &model = m_session.model;
    RecordFactory::AutoSetupProgramming values;
    // Each value is set only if its marker shows, which tells a point captured at 0 from one that
    // was not captured.
    if (!m_page.MinSetPoint()->isHidden())
        values.CapturedMin = m_capturedMin;
    if (!m_page.MaxSetPoint()->isHidden())
        values.CapturedMax = m_capturedMax;
    if (!m_page.SwitchClosed()->isHidden())
        values.CapturedHighSwitch = m_capturedHighSwitch;
    if (!m_page.SwitchOpen()->isHidden())
        values.CapturedLowSwitch = m_capturedLowSwitch;
    // Grouped by path rather than by time: commands sent straight on come first, then the
    // writer's. Taking the writer's list also empties it.
    values.commands = m_sent + m_writer.takeSent();
    values.configText = model.state().ConfigText;
    // Cancellation outranks warnings: a run stopped after one warning is recorded as Aborted, not
    // Fail.
    const ActionRecord::Outcome outcome = cancelled         ? ActionRecord::Outcome::Aborted
                                          : warnings.isEmpty() ? ActionRecord::Outcome::Pass
                                                               : ActionRecord::Outcome::Fail;
    const QString reason = cancelled ? QStringLiteral("the window was closed") : warnings.join(QLatin1Char('\n'));
    model.reportAction(RecordFactory::autoSetupProgramming(model.recordedSensor(), values, outcome, reason));
}

QCoro::Task<> AutoSetupHandlers::sendDirect(QString command, StopToken stop)
{
    const QByteArray line = command.toLatin1();
    const bool sent = co_await m_session.link.write(line, stop);
    if (!sent)
        co_return;
    // Only a command whose write succeeded enters the record, and only then is the 200 ms pause
    // needed.
    m_sent << command;
    co_await paceFor(WriteDelay, stop);
}
