// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "StopToken.h"
#include "Wakeup.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

/// What an activity is to the link owner.
enum class ActivityKind {
    /// The connection check: starts only on an idle link.
    Watchdog,
    /// The Auto Setup and Health Check polls: take the link one pass at a
    /// time and pause while the user's actions use it.
    LivePoll,
    /// The graph run: ends once a user action needs the link.
    GraphRun,
    /// Anything the user asked for that talks to the sensor: one at a time,
    /// in the order asked.
    UserAction,
    /// A user action that a later page change supersedes.
    PageChange,
};

class ActivityScope;
class LinkOwner;

/// One piece of work on the link: a name for messages and tests, a kind for
/// the rules, and the stop request it checks after every wait.
class Activity
{
public:
    ActivityKind kind() const { return m_kind; }
    const QString &name() const { return m_name; }
    StopToken stopToken() const { return m_stop.token(); }
    bool stopRequested() const { return m_stop.level() != StopLevel::None; }
    bool cancelled() const { return m_stop.level() == StopLevel::Cancel; }
    bool holdsLink() const { return m_holds; }
    bool isWaiting() const { return m_waiting != nullptr; }
    bool isFinished() const { return m_finished; }

    /// Asks for the end at the next step: an exchange on the wire is finished first.
    void requestStop() { m_stop.requestStop(); }
    /// Asks for the end now: every wait ends at once.
    void cancel() { m_stop.cancel(); }

private:
    friend class LinkOwner;
    Activity(ActivityKind kind, QString name)
        : m_kind(kind)
        , m_name(std::move(name))
    {
    }

    ActivityKind m_kind;
    QString m_name;
    StopSource m_stop;
    bool m_holds = false;
    bool m_finished = false;
    std::shared_ptr<Wakeup> m_waiting;
};

using ActivityPtr = std::shared_ptr<Activity>;

/// Decides which activity has the link. One activity holds it at a time;
/// the rules below decide what a request gets while another activity is
/// registered (started and not yet finished), holding the link or not:
///
/// | registered            | new request                  | what happens                                               |
/// |-----------------------|------------------------------|------------------------------------------------------------|
/// | anything              | Watchdog                     | refused: the check never starts beside other work          |
/// | Watchdog              | anything else                | the check is asked to stop; the request waits its turn     |
/// | GraphRun              | UserAction, PageChange       | the run is asked to stop (it ends after its exchange); waits |
/// | GraphRun              | LivePoll, another GraphRun   | the older one is asked to stop; waits                      |
/// | LivePoll              | UserAction, PageChange       | waits for the pass on the wire; the poll's next pass waits |
/// |                       |                              | until no user action waits or runs: it pauses, then resumes |
/// | LivePoll              | GraphRun, another LivePoll   | the older one is asked to stop; waits                      |
/// | UserAction            | UserAction, PageChange       | waits until the earlier ones have ended (first come, first served) |
/// | UserAction            | LivePoll, GraphRun           | waits until no user action waits or runs                   |
/// | PageChange            | PageChange                   | the older page change is asked to stop (superseded); waits |
/// | anything, after close | anything                     | refused; close() cancels every registered activity         |
///
/// An activity asked to stop while it waits for the link leaves the line
/// and is refused. User actions go before polls and runs in the line.
class LinkOwner : public QObject
{
    Q_OBJECT

public:
    explicit LinkOwner(QObject *parent = nullptr);
    ~LinkOwner() override;

    /// Registers a new activity; it does not hold the link yet. A watchdog
    /// check is registered only on an idle owner: nullptr otherwise.
    ActivityPtr start(ActivityKind kind, const QString &name);
    /// start() for the lifetime of a scope.
    ActivityScope begin(ActivityKind kind, const QString &name);
    /// Waits until the rules give the activity the link. False when it is
    /// refused or asked to stop meanwhile.
    QCoro::Task<bool> acquire(ActivityPtr activity);
    /// Gives the link back; the next in line gets it.
    void release(Activity &activity);
    /// The activity is over: it gives the link back and leaves the owner.
    void finish(Activity &activity);

    /// Cancels every registered activity and refuses all later ones.
    void close();
    bool isClosed() const { return m_closed; }
    /// Cancels every registered activity of the kinds given.
    void cancel(std::initializer_list<ActivityKind> kinds);
    /// Asks every registered activity of the kinds given to stop.
    void requestStop(std::initializer_list<ActivityKind> kinds);

    bool isIdle() const { return m_activities.empty(); }
    /// Whether any user action (a page change included) is registered.
    bool hasUserActions() const;
    const Activity *holder() const { return m_holder.get(); }
    /// Registered activities, oldest first.
    std::vector<ActivityPtr> activities() const { return m_activities; }
    bool hasActivity(ActivityKind kind) const;

signals:
    /// The last registered activity finished.
    void becameIdle();

private:
    /// Stops whatever the rules stop when a request of this kind comes.
    void makeWayFor(const Activity &activity);
    bool mayTakeNow(const Activity &activity) const;
    void grantNext();
    bool userActionPending(const Activity *except) const;
    static bool isUserAction(ActivityKind kind);

    std::vector<ActivityPtr> m_activities;
    std::deque<ActivityPtr> m_line;
    ActivityPtr m_holder;
    bool m_closed = false;
};

/// An activity for the lifetime of a scope: finished when it goes. Empty
/// when the owner refused to register it.
class ActivityScope
{
public:
    ActivityScope(LinkOwner &owner, ActivityPtr activity)
        : m_owner(&owner)
        , m_activity(std::move(activity))
    {
    }
    ~ActivityScope()
    {
        if (m_activity)
            m_owner->finish(*m_activity);
    }
    ActivityScope(const ActivityScope &) = delete;
    ActivityScope &operator=(const ActivityScope &) = delete;

    explicit operator bool() const { return m_activity != nullptr; }
    Activity &operator*() const { return *m_activity; }
    Activity *operator->() const { return m_activity.get(); }
    const ActivityPtr &get() const { return m_activity; }

    /// Waits for the link; false when refused (or never registered).
    QCoro::Task<bool> acquire() const { return m_owner->acquire(m_activity); }
    /// Gives the link back without ending the activity.
    void release() const
    {
        if (m_activity)
            m_owner->release(*m_activity);
    }
    /// The stop request; a token that never stops when not registered.
    StopToken stop() const { return m_activity ? m_activity->stopToken() : StopToken(); }

private:
    LinkOwner *m_owner;
    ActivityPtr m_activity;
};
