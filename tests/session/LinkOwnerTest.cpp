// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkOwner.h"
#include "RowName.h"

#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

/// Asks for the link in a coroutine of its own and keeps the answer.
struct Request {
    // Empty while the request still waits, true once the link is granted, false when it is
    // refused.
    std::optional<bool> granted;
};

// The activity and the request are taken by value, so the coroutine keeps them alive while it is
// suspended. The owner is only referenced and must outlive the wait.
QCoro::Task<> ask(LinkOwner &owner, ActivityPtr activity, std::shared_ptr<Request> request)
{
    request->granted = co_await owner.acquire(std::move(activity));
}

std::shared_ptr<Request> askFor(LinkOwner &owner, const ActivityPtr &activity)
{
    auto request = std::make_shared<Request>();
    // The task is dropped on purpose and the coroutine goes on without it. It runs at once up to
    // its first suspension, so a link that is free is already granted when askFor returns.
    ask(owner, activity, request);
    return request;
}

/// Lets queued resumptions run.
void settle()
{
    // Turns the event loop for a millisecond; without it a waiting coroutine that is resumed
    // through the loop would not have run when the test looks at its answer.
    QTest::qWait(1);
}

// Supplies the test names, so the returned words must stay valid as parts of an identifier.
const char *kindName(ActivityKind kind)
{
    switch (kind) {
    case ActivityKind::Watchdog:
        return "Watchdog";
    case ActivityKind::LivePoll:
        return "LivePoll";
    case ActivityKind::GraphRun:
        return "GraphRun";
    case ActivityKind::UserAction:
        return "UserAction";
    case ActivityKind::PageChange:
        return "PageChange";
    }
    // Reached only by a value outside the cases. Leaving out a default label lets the compiler
    // warn when a new kind is not handled.
    return "?";
}

enum class Outcome {
    Refused,        ///< not even registered
    Waits,          ///< gets the link once the holder gives it back
};

struct RuleCase {
    ActivityKind holding;
    ActivityKind request;
    Outcome outcome;
    /// The holder is asked to stop by the request.
    bool holderStopped;
};

// The table pairs each kind with each kind. A watchdog request is refused under every holder,
// another watchdog included, and stops nobody. A user action stops a graph run but not a live
// poll, and a page change stops an older page change but not a user action.
class LinkOwnerRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(LinkOwnerRules, RequestWhileAnotherHoldsTheLink)
{
    const RuleCase &row = GetParam();
    LinkOwner owner;
    const ActivityPtr holder = owner.start(row.holding, QStringLiteral("holder"));
    ASSERT_TRUE(holder);
    // start() only registers an activity; the link is held from the moment acquire() grants it.
    ASSERT_TRUE(askFor(owner, holder)->granted.value_or(false)) << "an idle link is granted at once";

    const ActivityPtr newcomer = owner.start(row.request, QStringLiteral("newcomer"));
    // Checked before the newcomer asks for the link: registering alone is enough to send the stop
    // request.
    EXPECT_EQ(holder->stopRequested(), row.holderStopped);
    EXPECT_FALSE(holder->cancelled()) << "a stop for another's sake lets the exchange on the wire finish";
    if (row.outcome == Outcome::Refused) {
        EXPECT_FALSE(newcomer);
        // A refused activity is a null pointer, so there is nothing to wait with.
        return;
    }
    ASSERT_TRUE(newcomer);
    const auto request = askFor(owner, newcomer);
    settle();
    // Waiting is the same whether or not the holder was asked to stop: the link does not move
    // until the holder gives it back.
    EXPECT_FALSE(request->granted.has_value()) << "one activity holds the link at a time";

    // Gives the link back but leaves the holder registered; finish() is the call that ends an
    // activity for good.
    owner.release(*holder);
    settle();
    EXPECT_EQ(request->granted, true);
    EXPECT_EQ(owner.holder(), newcomer.get());
}

// clang-format off
const RuleCase RuleCases[] = {
    {ActivityKind::Watchdog,   ActivityKind::Watchdog,   Outcome::Refused, false},
    {ActivityKind::Watchdog,   ActivityKind::LivePoll,   Outcome::Waits,   true},
    {ActivityKind::Watchdog,   ActivityKind::GraphRun,   Outcome::Waits,   true},
    {ActivityKind::Watchdog,   ActivityKind::UserAction, Outcome::Waits,   true},
    {ActivityKind::Watchdog,   ActivityKind::PageChange, Outcome::Waits,   true},
    {ActivityKind::LivePoll,   ActivityKind::Watchdog,   Outcome::Refused, false},
    {ActivityKind::LivePoll,   ActivityKind::LivePoll,   Outcome::Waits,   true},
    {ActivityKind::LivePoll,   ActivityKind::GraphRun,   Outcome::Waits,   true},
    {ActivityKind::LivePoll,   ActivityKind::UserAction, Outcome::Waits,   false},
    {ActivityKind::LivePoll,   ActivityKind::PageChange, Outcome::Waits,   false},
    {ActivityKind::GraphRun,   ActivityKind::Watchdog,   Outcome::Refused, false},
    {ActivityKind::GraphRun,   ActivityKind::LivePoll,   Outcome::Waits,   true},
    {ActivityKind::GraphRun,   ActivityKind::GraphRun,   Outcome::Waits,   true},
    {ActivityKind::GraphRun,   ActivityKind::UserAction, Outcome::Waits,   true},
    {ActivityKind::GraphRun,   ActivityKind::PageChange, Outcome::Waits,   true},
    {ActivityKind::UserAction, ActivityKind::Watchdog,   Outcome::Refused, false},
    {ActivityKind::UserAction, ActivityKind::LivePoll,   Outcome::Waits,   false},
    {ActivityKind::UserAction, ActivityKind::GraphRun,   Outcome::Waits,   false},
    {ActivityKind::UserAction, ActivityKind::UserAction, Outcome::Waits,   false},
    {ActivityKind::UserAction, ActivityKind::PageChange, Outcome::Waits,   false},
    {ActivityKind::PageChange, ActivityKind::Watchdog,   Outcome::Refused, false},
    {ActivityKind::PageChange, ActivityKind::LivePoll,   Outcome::Waits,   false},
    {ActivityKind::PageChange, ActivityKind::GraphRun,   Outcome::Waits,   false},
    {ActivityKind::PageChange, ActivityKind::UserAction, Outcome::Waits,   false},
    {ActivityKind::PageChange, ActivityKind::PageChange, Outcome::Waits,   true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(EveryPair, LinkOwnerRules, ::testing::ValuesIn(RuleCases),
                         [](const ::testing::TestParamInfo<RuleCase> &info) {
                             // Both kinds are in the name, which keeps all pairs unique, for
                             // example "LivePoll_then_UserAction".
                             return std::string(kindName(info.param.holding)) + "_then_"
                                    + kindName(info.param.request);
                         });

TEST(LinkOwner, APollPausesForAUserActionAndResumesAfterIt)
{
    LinkOwner owner;
    const ActivityPtr poll = owner.start(ActivityKind::LivePoll, QStringLiteral("poll"));
    ASSERT_TRUE(askFor(owner, poll)->granted.value_or(false));

    const ActivityPtr write = owner.start(ActivityKind::UserAction, QStringLiteral("write"));
    const auto writeRequest = askFor(owner, write);
    // The pass on the wire ends; the poll asks for its next pass at once.
    owner.release(*poll);
    // The poll asks again with the activity it already has, before the event loop has turned, so
    // both requests are pending when the next holder settles in.
    const auto nextPass = askFor(owner, poll);
    settle();
    EXPECT_EQ(writeRequest->granted, true) << "the user action goes first";
    EXPECT_FALSE(nextPass->granted.has_value()) << "the poll pauses";

    // Ends the write and passes the link on, with no separate release() needed.
    owner.finish(*write);
    settle();
    EXPECT_EQ(nextPass->granted, true) << "the poll resumes";
    // A user action makes the poll pause, not stop, so the same activity can carry on.
    EXPECT_FALSE(poll->stopRequested());
}

// The poll asks first and is served last. The user action and the page change rank alike here, so
// between those two the order of asking decides.
TEST(LinkOwner, UserActionsGoBeforeWaitingPollsAndInTheOrderAsked)
{
    LinkOwner owner;
    const ActivityPtr first = owner.start(ActivityKind::UserAction, QStringLiteral("first"));
    ASSERT_TRUE(askFor(owner, first)->granted.value_or(false));
    const ActivityPtr poll = owner.start(ActivityKind::LivePoll, QStringLiteral("poll"));
    const auto pollRequest = askFor(owner, poll);
    const ActivityPtr second = owner.start(ActivityKind::UserAction, QStringLiteral("second"));
    const auto secondRequest = askFor(owner, second);
    const ActivityPtr third = owner.start(ActivityKind::PageChange, QStringLiteral("third"));
    const auto thirdRequest = askFor(owner, third);

    owner.finish(*first);
    settle();
    EXPECT_EQ(secondRequest->granted, true);
    EXPECT_FALSE(thirdRequest->granted.has_value());
    EXPECT_FALSE(pollRequest->granted.has_value());

    owner.finish(*second);
    settle();
    EXPECT_EQ(thirdRequest->granted, true);
    EXPECT_FALSE(pollRequest->granted.has_value());

    owner.finish(*third);
    settle();
    EXPECT_EQ(pollRequest->granted, true);
}

TEST(LinkOwner, AnActivityAskedToStopWhileWaitingIsRefused)
{
    LinkOwner owner;
    const ActivityPtr first = owner.start(ActivityKind::UserAction, QStringLiteral("first"));
    ASSERT_TRUE(askFor(owner, first)->granted.value_or(false));
    const ActivityPtr older = owner.start(ActivityKind::PageChange, QStringLiteral("older page change"));
    const auto olderRequest = askFor(owner, older);
    // Registering the newer page change is what stops the older one; the newer need not have asked
    // for the link yet.
    const ActivityPtr newer = owner.start(ActivityKind::PageChange, QStringLiteral("newer page change"));
    const auto newerRequest = askFor(owner, newer);
    settle();
    // The refusal comes while the first activity still holds the link, so a superseded request
    // does not sit in the queue until its turn.
    EXPECT_EQ(olderRequest->granted, false) << "a page change superseded while it waits never runs";

    owner.finish(*first);
    settle();
    EXPECT_EQ(newerRequest->granted, true);
}

TEST(LinkOwner, CloseCancelsEveryActivityAndRefusesNewOnes)
{
    LinkOwner owner;
    const ActivityPtr holder = owner.start(ActivityKind::GraphRun, QStringLiteral("run"));
    ASSERT_TRUE(askFor(owner, holder)->granted.value_or(false));
    const ActivityPtr waiting = owner.start(ActivityKind::UserAction, QStringLiteral("waiting"));
    const auto waitingRequest = askFor(owner, waiting);

    // Unlike a stop request, closing sets cancelled() as well, on the holder and on the waiting
    // activity alike.
    owner.close();
    EXPECT_TRUE(holder->cancelled());
    EXPECT_TRUE(waiting->cancelled());
    // No settle() comes before this, so the waiting coroutine has to be resumed within close()
    // itself.
    EXPECT_EQ(waitingRequest->granted, false) << "a cancel ends the wait at once";
    EXPECT_FALSE(owner.start(ActivityKind::UserAction, QStringLiteral("late")));
}

// Being idle means that no activity is registered, which is more than a free link. The poll here
// never even asks for the link and still keeps the watchdog out.
TEST(LinkOwner, TheWatchdogStartsOnlyOnAnIdleOwner)
{
    LinkOwner owner;
    const ActivityPtr poll = owner.start(ActivityKind::LivePoll, QStringLiteral("poll"));
    // Registered but between passes: the link is free, and still no check.
    EXPECT_FALSE(owner.start(ActivityKind::Watchdog, QStringLiteral("check")));
    // Removes the registration, which release() would leave in place.
    owner.finish(*poll);
    EXPECT_TRUE(owner.isIdle());
    EXPECT_TRUE(owner.start(ActivityKind::Watchdog, QStringLiteral("check")));
}

} // namespace
