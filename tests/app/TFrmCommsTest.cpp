// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"

#include "TFrmComms.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <functional>

namespace {

using PortState = SimulatedPort::PortState;

// Drives the port dialog of a real main window. A test starts the window either through
// startOnSimulatedPorts or through the create functions of the base fixture, then opens the dialog
// with whileShown and presses Set with pressSet. sim() and received() use a pointer that
// startOnSimulatedPorts alone sets, so they need that way of starting.
class PortDialogFixture : public MainWindowFixture
{
protected:
    /// Starts on the simulated sensor on port 1, with the other ports in the
    /// given states, in write mode on the given page; then the ports take
    /// the states given for after start-up.
    void startOnSimulatedPorts(const char *pageName, const QMap<int, PortState> &states,
                               const QMap<int, PortState> &afterStart = {})
    {
        makeWindow("Comport=1\n" + Defaults);
        auto port = std::make_unique<SimulatedPort>();
        // Taken before the port is moved into the window, which owns it from then on.
        m_sim = port.get();
        m_sim->setTiming(SimulatedPort::Timing::Instant);
        // Set before the window is created, so the start-up already finds these ports.
        for (auto it = states.cbegin(); it != states.cend(); ++it)
            m_sim->setPortState(it.key(), it.value());
        createOn(std::move(port));
        window().show();
        startUp();
        // The tests begin with a detected sensor; a start that failed would make their later
        // results meaningless.
        ASSERT_FALSE(window().link().flags().CommsFailed);
        // The window starts read-only, so this trigger switches write mode on. The page is chosen
        // after startUp because start-up itself ends on the graph page.
        item("AllowChanges").trigger();
        showPage(pageName);
        // A silent port answers by time-out; the test need not wait seconds for it.
        window().link().setReplyTimeout(std::chrono::milliseconds(100));
        // Changed after start-up, so the list and the first detection have seen the earlier
        // states.
        for (auto it = afterStart.cbegin(); it != afterStart.cend(); ++it)
            m_sim->setPortState(it.key(), it.value());
        // The start-up's own prompts and lines are dropped; what a test reads later comes from its
        // own actions.
        window().prompts().clearHistory();
        m_sim->clearReceivedLines();
    }

    TFrmComms &dialog() { return *window().comms(); }
    SimulatedPort &sim() { return *m_sim; }
    /// Every line the simulated sensor received, on whichever port.
    QStringList received() const
    {
        QStringList lines;
        for (const SimulatedPort::LineRecord &r : m_sim->receivedLines())
            lines << QString::fromLatin1(r.line);
        return lines;
    }

    QStringList entries()
    {
        QStringList names;
        for (int row = 0; row < dialog().Comport()->count(); ++row)
            names << dialog().Comport()->item(row)->text();
        return names;
    }
    // Empty when nothing is selected, which is also how the tables write "no selection".
    QString selectedEntry()
    {
        const QList<QListWidgetItem *> selected = dialog().Comport()->selectedItems();
        return selected.isEmpty() ? QString() : selected.constFirst()->text();
    }
    /// Selects the entry with that text, or none for an empty text.
    void select(const QString &name)
    {
        // The old selection is cleared first, so an empty name leaves none. The exact match keeps
        // COM5 from also selecting COM50.
        dialog().Comport()->clearSelection();
        for (QListWidgetItem *entry : dialog().Comport()->findItems(name, Qt::MatchExactly))
            entry->setSelected(true);
    }

    /// Chooses Comms, Setup; act runs while the dialog is shown modally. A
    /// dialog still open afterwards is closed as the user would.
    void whileShown(const std::function<void()> &act)
    {
        // The choice returns with the dialog still open, so act can run as plain code afterwards.
        // If the dialog did not appear, the assertion leaves this helper before act, and variables
        // that act should fill keep their initial values.
        choose("Setup1");
        ASSERT_TRUE(dialog().isVisible()) << "the dialog was not shown";
        EXPECT_TRUE(dialog().isModal());
        act();
        if (dialog().isVisible())
            dialog().reject();
    }

    /// Presses Set on the shown dialog and waits for what it started; true
    /// when the dialog stayed open.
    bool pressSet(const QString &entry)
    {
        // An empty entry presses Set with nothing selected. The result is read after settle,
        // because the dialog closes once the detection has ended and not at the click.
        select(entry);
        QTest::mouseClick(dialog().SetComms(), Qt::LeftButton);
        settle();
        return dialog().isVisible();
    }

private:
    SimulatedPort *m_sim = nullptr;
};

// --- The list -------------------------------------------------------------------

struct ListRow {
    // One start of the window and the list it must give: settings is put in front of the defaults,
    // existing and busy describe the ports, and entries and selected are what the dialog must
    // show.
    const char *label;
    QByteArray settings;
    QSet<int> existing;
    QSet<int> busy;
    QStringList entries;
    QString selected;
};

std::ostream &operator<<(std::ostream &os, const ListRow &row)
{
    return os << row.label;
}

// A busy port is still listed: with port 1 busy and no stored port, port 2 is opened and selected,
// yet COM1 stays in the list. The list ends at 50, so port 51 is left out, and with port 60 kept
// nothing is selected rather than COM1 in its place.
const ListRow ListRows[] = {
    {"PortsOneThreeAndFourOnThree", "Comport=3\n", {1, 3, 4}, {}, {"COM1", "COM3", "COM4"}, "COM3"},
    {"ProbedPortAfterABusyOne", "", {1, 2}, {1}, {"COM1", "COM2"}, "COM2"},
    {"PortsUpToFifty", "Comport=50\n", {2, 50, 51}, {}, {"COM2", "COM50"}, "COM50"},
    {"KeptPortNotListedSelectsNothing", "Comport=60\n", {1, 60}, {}, {"COM1"}, ""},
};

// The fixture already brings the test base class, so just the parameter interface is added;
// TestWithParam would bring that base in a second time.
class PortList : public PortDialogFixture, public ::testing::WithParamInterface<ListRow>
{
};

} // namespace

TEST_P(PortList, ListsTheAvailablePortsAndSelectsTheKeptOne)
{
    const ListRow &row = GetParam();
    makeWindow(row.settings + Defaults);
    ASSERT_TRUE(create(row.existing, row.busy));
    ASSERT_NE(window().comms(), nullptr);

    // The selection is read while the dialog is open, as the user sees it; the entries can still
    // be read after closing, because the dialog object lives on.
    QString shownSelection;
    whileShown([&] { shownSelection = selectedEntry(); });

    EXPECT_EQ(entries(), row.entries);
    EXPECT_EQ(shownSelection, row.selected);
}

INSTANTIATE_TEST_SUITE_P(Setup, PortList, ::testing::ValuesIn(ListRows),
                         [](const auto &info) { return std::string(info.param.label); });

using TFrmCommsTest = PortDialogFixture;

TEST_F(TFrmCommsTest, TheDialogAndItsControls)
{
    makeWindow();
    ASSERT_TRUE(create({3}));

    // The properties are read without showing the dialog; creating the window has already built
    // it.
    EXPECT_EQ(dialog().windowTitle(), "Setup");
    EXPECT_TRUE(dialog().isModal());
    EXPECT_EQ(dialog().Comport()->objectName(), "Comport");
    EXPECT_EQ(dialog().Comport()->size(), QSize(121, 121));
    EXPECT_EQ(dialog().SetComms()->objectName(), "SetComms");
    EXPECT_EQ(dialog().SetComms()->text(), "Set");
    EXPECT_EQ(dialog().SetComms()->size(), QSize(121, 33));
    // With this constraint the dialog takes the size of its contents and cannot be resized by the
    // user.
    EXPECT_EQ(dialog().layout()->sizeConstraint(), QLayout::SetFixedSize);
}

TEST_F(TFrmCommsTest, TheListIsBuiltAfterTheFirstDetection)
{
    // Port 3 appears between opening the port and the first detection; the
    // list, built after that detection went out, holds it.
    makeWindow("Comport=1\n" + Defaults);
    auto port = std::make_unique<SimulatedPort>();
    // Taken before the move below; the port object itself stays where it is, so the reference
    // remains usable while the window holds it.
    SimulatedPort &sim = *port;
    sim.setTiming(SimulatedPort::Timing::Instant);
    createOn(std::move(port));
    // The place of this line is the point of the test: after the port is opened, before startUp
    // sends the first detection.
    sim.setPortState(3, PortState::WithSensor);
    window().show();
    startUp();

    // Nothing to do while it is shown: opening and closing is enough to see whether that changes
    // the list.
    whileShown([] {});

    EXPECT_EQ(entries(), QStringList({"COM1", "COM3"}));
}

TEST_F(TFrmCommsTest, TheListIsBuiltOnceAtStartUp)
{
    // Port 3 appears after start-up: the list does not learn of it.
    startOnSimulatedPorts("TabSheet4", {}, {{3, PortState::WithSensor}});

    // Opening the dialog does not search for ports again, so COM3 stays out although a sensor is
    // now there.
    whileShown([] {});

    EXPECT_EQ(entries(), QStringList{"COM1"});
}

// --- Set --------------------------------------------------------------------------

namespace {

// One press of Set: the start page and port states, the entry chosen, and then what the sensor
// received, what the user was told and where the window ended up.
struct ChangeRow {
    const char *label;
    const char *page;
    /// The other ports' states; port 1 holds the sensor at start-up.
    QMap<int, PortState> states;
    /// Port 1 falls silent after start-up, so only another port's sensor can answer.
    bool silenceStartPort;
    // Empty presses Set without a selected entry, which detects on the port already open.
    QString chosen;
    // Also decides whether the dialog closes: it stays open, with the port change unfinished, when
    // this is false.
    bool detected;
    QStringList received;
    QStringList prompts;
    bool checkTimerAfter;
    // The chosen port is kept even when it gave no sensor or would not open; the window does not
    // go back to the old one.
    int portAfter;
    bool openAfter;
    const char *pageAfter;
};

std::ostream &operator<<(std::ostream &os, const ChangeRow &row)
{
    return os << row.label;
}

// A successful change sends V and then C and ends on TabSheet6. Without a sensor COM4 stays open
// and the page still changes, but no line is received and the check timer stays off. A busy COM5
// is not opened and the page stays, although 5 is the kept port. Started from TabSheet5, even a
// success leaves the check timer off.
const ChangeRow ChangeRows[] = {
    {"ToAnotherPortWithTheSensor", "TabSheet4", {{3, PortState::WithSensor}}, true, "COM3", true, {"V", "C"}, {},
     true, 3, true, "TabSheet6"},
    {"ThePortInUseIsReopened", "TabSheet4", {}, false, "COM1", true, {"V", "C"}, {}, true, 1, true, "TabSheet6"},
    {"OnTheTerminalPageTheWatchdogStaysOff", "TabSheet5", {{3, PortState::WithSensor}}, true, "COM3", true,
     {"V", "C"}, {}, false, 3, true, "TabSheet6"},
    {"NoEntryDetectsOnTheOpenPort", "TabSheet4", {}, false, "", true, {"V", "C"}, {}, true, 1, true, "TabSheet6"},
    {"NoSensorOnTheNewPort", "TabSheet4", {{4, PortState::Empty}}, false, "COM4", false, {},
     {"Error: Interogation failed, check sensor connection."}, false, 4, true, "TabSheet6"},
    {"APortThatWillNotOpen", "TabSheet4", {{5, PortState::Busy}}, false, "COM5", false, {},
     {"VerroLink: COM5 is in use"}, false, 5, false, "TabSheet4"},
};

class PortChange : public PortDialogFixture, public ::testing::WithParamInterface<ChangeRow>
{
};
} // namespace

TEST_P(PortChange, SetMovesToThePortAndClosesOnlyWhenDetected)
{
    const ChangeRow &row = GetParam();
    QMap<int, PortState> afterStart;
    if (row.silenceStartPort)
        afterStart.insert(1, PortState::Empty);
    startOnSimulatedPorts(row.page, row.states, afterStart);
    ASSERT_TRUE(window().isWriteMode());

    // Both flags are taken inside whileShown, because it closes a dialog that stayed open and the
    // difference would be lost.
    bool stayedOpen = false;
    bool portChangingWhileOpen = false;
    whileShown([&] {
        stayedOpen = pressSet(row.chosen);
        portChangingWhileOpen = dialog().isPortChanging();
    });

    EXPECT_EQ(stayedOpen, !row.detected);
    EXPECT_EQ(portChangingWhileOpen, !row.detected);
    // Asked again after the dialog was closed: rejecting it does not end an unfinished port
    // change.
    EXPECT_EQ(dialog().isPortChanging(), !row.detected);
    EXPECT_EQ(received(), row.received);
    EXPECT_EQ(titledPrompts(), row.prompts);
    EXPECT_EQ(window().check().isActive(), row.checkTimerAfter);
    EXPECT_EQ(sim().portNumber(), row.portAfter);
    EXPECT_EQ(sim().isOpen(), row.openAfter);
    EXPECT_EQ(window().keptPortNumber(), row.portAfter);
    // The panel follows the chosen port even if it did not open, for example " COM5 8 None 1
    // 19200".
    EXPECT_EQ(window().statusPanelText(0), QStringLiteral(" COM%1 8 None 1 19200").arg(row.portAfter));
    EXPECT_EQ(window().activePage(), page(row.pageAfter));
    // Write mode was on before Set and is off after it, whether or not a sensor was detected.
    EXPECT_FALSE(window().isWriteMode());
    EXPECT_FALSE(item("AllowChanges").isChecked());
    // The button and the cursor must be back to normal on failure too, or the user could not try
    // another port.
    EXPECT_TRUE(dialog().SetComms()->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Setup, PortChange, ::testing::ValuesIn(ChangeRows),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(TFrmCommsTest, AfterAFailureAnotherEntryCanBeTried)
{
    startOnSimulatedPorts("TabSheet4", {{4, PortState::Empty}, {5, PortState::Busy}, {3, PortState::WithSensor}});

    QList<bool> stayedOpen;
    whileShown([&] {
        // The chained operators run from left to right, so COM5, COM4 and COM3 are tried in this
        // order in one open dialog.
        stayedOpen << pressSet(QStringLiteral("COM5")) << pressSet(QStringLiteral("COM4"))
                   << pressSet(QStringLiteral("COM3"));
    });

    EXPECT_EQ(stayedOpen, QList<bool>({true, true, false}));
    EXPECT_EQ(titledPrompts(), QStringList({"VerroLink: COM5 is in use",
                                            "Error: Interogation failed, check sensor connection."}));
    EXPECT_FALSE(dialog().isPortChanging());
    EXPECT_EQ(sim().portNumber(), 3);
    // The two failures left the check timer off; the success that follows turns it on.
    EXPECT_TRUE(window().check().isActive());

    // The next time the dialog opens, the port now in use is selected.
    QString shownSelection;
    whileShown([&] { shownSelection = selectedEntry(); });
    EXPECT_EQ(shownSelection, "COM3");
}
