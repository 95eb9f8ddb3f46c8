// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkOwner.h"

#include <algorithm>

namespace {
// Shares one link among competing activities through coroutine waits. start() registers an
// activity after asking conflicting ones to stop; acquire() takes the link at once or queues the
// activity in m_line with a Wakeup; release() and finish() pass the link to the next in line. The
// values here tell the waiting acquire() how its wait ended, and they begin at 1 so that zero
// means neither. A queued activity becomes m_holder before it is woken, so a newcomer cannot slip
// in between.
enum Reason { Granted = 1, Refused };
}

LinkOwner::LinkOwner(QObject *parent)
    : QObject(parent)
{
}

LinkOwner::~LinkOwner()
{
    // Every activity still registered ends now, while what it refers to is
    // still there.
    close();
}

bool LinkOwner::isUserAction(ActivityKind kind)
{
    return kind == ActivityKind::UserAction || kind == ActivityKind::PageChange;
}

bool LinkOwner::hasActivity(ActivityKind kind) const
{
    return std::any_of(m_activities.begin(), m_activities.end(),
                       [kind](const ActivityPtr &a) { return a->kind() == kind; });
}

bool LinkOwner::hasUserActions() const
{
    return std::any_of(m_activities.begin(), m_activities.end(),
                       [](const ActivityPtr &a) { return isUserAction(a->kind()); });
}

ActivityPtr LinkOwner::start(ActivityKind kind, const QString &name)
{
    if (m_closed)
        return nullptr;
    if (kind == ActivityKind::Watchdog && !m_activities.empty())
        return nullptr;
    ActivityPtr activity(new Activity(kind, name));
    // Comes before the registration, as a new page change stops the registered page changes and
    // would otherwise stop itself.
    makeWayFor(*activity);
    m_activities.push_back(activity);
    return activity;
}

ActivityScope LinkOwner::begin(ActivityKind kind, const QString &name)
{
    return ActivityScope(*this, start(kind, name));
}

void LinkOwner::makeWayFor(const Activity &activity)
{
    const ActivityKind kind = activity.kind();
    // A copy: a stop may end an activity, and with it its registration.
    const std::vector<ActivityPtr> registered = m_activities;
    for (const ActivityPtr &other : registered) {
        const ActivityKind otherKind = other->kind();
        // The rules below only add reasons to stop. For a new PageChange beside a GraphRun, a
        // LivePoll and an older PageChange, the run and the older page change are asked to stop,
        // while the poll stays and merely waits.
        bool stop = otherKind == ActivityKind::Watchdog;
        if (isUserAction(kind))
            stop = stop || otherKind == ActivityKind::GraphRun;
        if (kind == ActivityKind::PageChange)
            stop = stop || otherKind == ActivityKind::PageChange;
        if (kind == ActivityKind::LivePoll || kind == ActivityKind::GraphRun)
            stop = stop || otherKind == ActivityKind::LivePoll || otherKind == ActivityKind::GraphRun;
        if (stop)
            other->requestStop();
    }
}

// The holder is not in m_line, so both places are searched. The activity passed as except is the
// one asking and must not block itself.
bool LinkOwner::userActionPending(const Activity *except) const
{
    if (m_holder && m_holder.get() != except && isUserAction(m_holder->kind()))
        return true;
    return std::any_of(m_line.begin(), m_line.end(), [except](const ActivityPtr &a) {
        return a.get() != except && isUserAction(a->kind());
    });
}

// On a free link a user action may pass queued polls and runs but no other user action; the other
// kinds need an empty line.
bool LinkOwner::mayTakeNow(const Activity &activity) const
{
    if (m_holder)
        return false;
    if (isUserAction(activity.kind()))
        return !userActionPending(&activity);
    return m_line.empty();
}

QCoro::Task<bool> LinkOwner::acquire(ActivityPtr activity)
{
    // A holder that has been asked to stop is refused here too, yet it keeps the link until
    // release() or finish().
    if (!activity || m_closed || activity->m_finished || activity->stopRequested())
        co_return false;
    if (m_holder == activity)
        co_return true;
    if (mayTakeNow(*activity)) {
        m_holder = activity;
        activity->m_holds = true;
        co_return true;
    }

    auto wake = std::make_shared<Wakeup>();
    activity->m_waiting = wake;
    m_line.push_back(activity);
    const StopToken stop = activity->stopToken();
    // Both callbacks are named so that they last through the co_await; as temporaries they would
    // be destroyed before the wait began.
    const StopCallback graceful = stop.onStop(StopLevel::Graceful, [wake] { wake->wakeLater(Refused); });
    const StopCallback cancel = stop.onStop(StopLevel::Cancel, [wake] { wake->wakeNow(Refused); });
    const int reason = co_await *wake;

    activity->m_waiting.reset();
    // A granted activity was already taken out by grantNext(). A refused one is still queued and
    // must go before grantNext() below could pick it.
    m_line.erase(std::remove(m_line.begin(), m_line.end(), activity), m_line.end());
    // A stop can arrive between the grant and the resumption. The activity is then already
    // m_holder although it is refused, so the link has to be released to the next in line.
    if (reason == Granted && !activity->stopRequested())
        co_return true;
    if (m_holder == activity)
        release(*activity);
    else
        grantNext();
    co_return false;
}

void LinkOwner::grantNext()
{
    if (m_holder || m_line.empty())
        return;
    // With a LivePoll, user action A and page change B queued in that order, A gets the link
    // first, then B, and the poll last.
    auto next = std::find_if(m_line.begin(), m_line.end(), [](const ActivityPtr &a) { return isUserAction(a->kind()); });
    if (next == m_line.end())
        next = m_line.begin();
    // Copied because the erase invalidates the iterator and drops the line's own reference.
    const ActivityPtr granted = *next;
    m_line.erase(next);
    m_holder = granted;
    granted->m_holds = true;
    if (granted->m_waiting)
        granted->m_waiting->wakeLater(Granted);
}

void LinkOwner::release(Activity &activity)
{
    // Does nothing for a non-holder, so a LinkLease and a later finish() can both release the same
    // activity.
    if (m_holder.get() != &activity)
        return;
    activity.m_holds = false;
    m_holder.reset();
    grantNext();
}

void LinkOwner::finish(Activity &activity)
{
    if (activity.m_finished)
        return;
    // Set before the release and the wake, so that a repeated or nested call returns at once and
    // acquire() refuses the activity from here on.
    activity.m_finished = true;
    release(activity);
    if (activity.m_waiting)
        activity.m_waiting->wakeNow(Refused);
    m_activities.erase(std::remove_if(m_activities.begin(), m_activities.end(),
                                      [&activity](const ActivityPtr &a) { return a.get() == &activity; }),
                       m_activities.end());
    if (m_activities.empty())
        emit becameIdle();
}

void LinkOwner::close()
{
    // Set first, so that code woken by the cancels below can neither register nor acquire. The
    // activities stay listed until each is finished.
    m_closed = true;
    const std::vector<ActivityPtr> registered = m_activities;
    for (const ActivityPtr &activity : registered)
        activity->cancel();
}

void LinkOwner::cancel(std::initializer_list<ActivityKind> kinds)
{
    const std::vector<ActivityPtr> registered = m_activities;
    for (const ActivityPtr &activity : registered) {
        if (std::find(kinds.begin(), kinds.end(), activity->kind()) != kinds.end())
            activity->cancel();
    }
}

void LinkOwner::requestStop(std::initializer_list<ActivityKind> kinds)
{
    const std::vector<ActivityPtr> registered = m_activities;
    for (const ActivityPtr &activity : registered) {
        if (std::find(kinds.begin(), kinds.end(), activity->kind()) != kinds.end())
            activity->requestStop();
    }
}
