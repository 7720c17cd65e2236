/*
 * Exercises the scheduling of calls on the main thread, under the system clock and under a
 * TestClock that moves only when told to. Calls are queued with a delay in seconds and append to a
 * local string or set a flag, and the test then turns the event loop or advances the clock and
 * looks at what ran. The order expected throughout is by due time, then by scheduling. The current
 * clock is shared by the whole process, so a test that installs its own must leave the system
 * clock behind.
 */
#include "platform/Dispatch.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <thread>

namespace {
// Turns the event loop until no call is pending and answers false on timeout. Under a TestClock
// the waiting brings no delayed call due, so the clock has to be advanced first.
bool drain(int timeoutMs = 3000)
{
    return QTest::qWaitFor([] { return pendingDispatchCount() == 0; }, timeoutMs);
}

bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Installs a TestClock for one test.
class WithTestClock : public ::testing::Test
{
protected:
    void SetUp() override { Clock::setCurrent(&m_clock); }
    void TearDown() override
    {
        // An hour ahead makes leftover delayed calls due; otherwise drain() would wait for them
        // until its timeout. The system clock returns only after that, while m_clock still exists.
        m_clock.advance(3600);
        EXPECT_TRUE(drain());
        Clock::setCurrent(nullptr);
    }
    TestClock m_clock;
};

// One call to schedule: its delay in seconds and the letter it appends when it runs.
struct Scheduled
{
    double delay;
    char label;
};

struct OrderCase
{
    const char *name;
    std::vector<Scheduled> calls;
    std::string expected;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.name;
}

// The delays of the import roads: an import and the save after it are both due at 0.36 s.
const OrderCase orderCases[] = {
    {"SameDueTimeRunsInSchedulingOrder", {{0.36, 'A'}, {0.36, 'B'}, {0.36, 'C'}, {0.36, 'D'}}, "ABCD"},
    {"EarlierDueScheduledLaterRunsFirst", {{0.72, 'A'}, {0.36, 'B'}, {0.18, 'C'}, {0.01, 'D'}}, "DCBA"},
    {"ImportSaveFocusSheet", {{0.36, 'I'}, {0.36, 'S'}, {0.18, 'F'}, {0.36, 'H'}}, "FISH"},
    {"ZeroDelaysBeforeDelayed", {{0.01, 'A'}, {0, 'B'}, {0.01, 'C'}, {0, 'D'}}, "BDAC"},
};

// Pairs each row of the table with a flag that chooses the TestClock (true) or the system clock
// (false).
class DispatchOrder : public ::testing::TestWithParam<std::tuple<OrderCase, bool>>
{};

TEST_P(DispatchOrder, RunsByDueTimeThenSchedulingOrder)
{
    const auto &[orderCase, useTestClock] = GetParam();
    TestClock clock;
    if (useTestClock)
        Clock::setCurrent(&clock);
    // The real clock runs the table at a tenth of its delays.
    const double scale = useTestClock ? 1.0 : 0.1;
    std::string ran;
    // In ImportSaveFocusSheet, F is due first at 0.18 s, and I, S and H share 0.36 s and keep
    // their scheduling order, which gives "FISH".
    for (const Scheduled &call : orderCase.calls)
        dispatchAfter(call.delay * scale, [&ran, label = call.label] { ran += label; });
    // One second covers the longest delay in the table, 0.72 s.
    if (useTestClock)
        clock.advance(1);
    EXPECT_TRUE(drain());
    EXPECT_EQ(ran, orderCase.expected);
    // The TestClock is a local, so it is taken out of use before it goes out of scope.
    Clock::setCurrent(nullptr);
}

// Names combine row and clock, as in "ImportSaveFocusSheet_TestClock".
INSTANTIATE_TEST_SUITE_P(Table, DispatchOrder, ::testing::Combine(::testing::ValuesIn(orderCases), ::testing::Bool()),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_TestClock" : "_SystemClock");
                         });

TEST(Dispatch, ZeroDelayRunsAtTheNextTurnNotInline)
{
    bool ran = false;
    dispatchAfter(0, [&] { ran = true; });
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(Dispatch, AsyncMainKeepsItsPlaceAmongZeroDelayCalls)
{
    std::string ran;
    dispatchAfter(0, [&] { ran += 'A'; });
    dispatchAsyncMain([&] { ran += 'B'; });
    dispatchAfter(0, [&] { ran += 'C'; });
    EXPECT_TRUE(drain());
    EXPECT_EQ(ran, "ABC");
}

TEST(Dispatch, SelfReschedulingZeroDelayCallDoesNotStarveTheEventLoop)
{
    bool timerFired = false;
    // A plain Qt timer, independent of the dispatch queue. It can fire only if the event loop gets
    // round to timers between the zero-delay calls.
    QTimer::singleShot(20, [&] { timerFired = true; });
    int turns = 0;
    // The function schedules itself and holds its locals by reference, so drain() has to empty the
    // queue before the test returns. It stops rescheduling once the timer has fired.
    std::function<void()> again = [&] {
        ++turns;
        if (!timerFired)
            dispatchAfter(0, again);
    };
    dispatchAfter(0, again);
    EXPECT_TRUE(QTest::qWaitFor([&] { return timerFired; }, 3000));
    EXPECT_TRUE(drain());
    EXPECT_GT(turns, 1);
}

TEST(Dispatch, NestedEventLoopInsideACallDoesNotHoldUpLaterCalls)
{
    // A modal dialog opened from a delayed call spins its own loop; later calls must still run.
    bool laterRan = false;
    bool nestedSawLater = false;
    dispatchAfter(0.01, [&] {
        QEventLoop loop;
        // A fallback: if the inner call never ran, the loop would still end after 2 s and the test
        // would fail instead of hanging.
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        dispatchAfter(0.02, [&] {
            laterRan = true;
            loop.quit();
        });
        loop.exec();
        // Taken as soon as the nested loop ends, so it tells a call that ran inside that loop from
        // one that ran only after the outer call returned.
        nestedSawLater = laterRan;
    });
    EXPECT_TRUE(drain());
    EXPECT_TRUE(nestedSawLater);
}

TEST(Dispatch, CancelledCallNeverRuns)
{
    bool ran = false;
    const DispatchToken token = dispatchAfter(0.01, [&] { ran = true; });
    // Token 0 stands for no call. Cancelling it answers false, as does cancelling the same token
    // twice.
    ASSERT_NE(token, 0u);
    EXPECT_TRUE(cancelDispatch(token));
    EXPECT_FALSE(cancelDispatch(token));
    EXPECT_FALSE(cancelDispatch(0));
    // Waits well past the 10 ms delay, so a call that was still queued would have shown itself.
    QTest::qWait(30);
    EXPECT_FALSE(ran);
    EXPECT_EQ(pendingDispatchCount(), 0);
}

TEST(Dispatch, CancelAfterRunAnswersFalse)
{
    const DispatchToken token = dispatchAfter(0, [] {});
    EXPECT_TRUE(drain());
    EXPECT_FALSE(cancelDispatch(token));
}

TEST(Dispatch, EarlierCallCancelsOneDueWithIt)
{
    // The change climb cancels a pending call on the parent and schedules a new one.
    std::string ran;
    DispatchToken parentCall = 0;
    dispatchAfter(0, [&] {
        ran += 'c';
        EXPECT_TRUE(cancelDispatch(parentCall));
        parentCall = dispatchAfter(0, [&] { ran += 'P'; });
    });
    // Assigned before the event loop turns, so the first call finds a valid token. It cancels 'p'
    // although both are already due, and its replacement runs instead: "cP".
    parentCall = dispatchAfter(0, [&] { ran += 'p'; });
    EXPECT_TRUE(drain());
    EXPECT_EQ(ran, "cP");
}

TEST(Dispatch, DestroyedContextDropsTheCall)
{
    bool droppedRan = false;
    bool keptRan = false;
    auto doomed = std::make_unique<QObject>();
    QObject kept;
    dispatchAfter(0.01, doomed.get(), [&] { droppedRan = true; });
    dispatchAfter(0.01, &kept, [&] { keptRan = true; });
    // The context dies before the call is due. The drain below also shows that a dropped call does
    // not stay in the pending count.
    doomed.reset();
    EXPECT_TRUE(drain());
    EXPECT_FALSE(droppedRan);
    EXPECT_TRUE(keptRan);
}

TEST(Dispatch, CallsFromAWorkerThreadRunOnTheMainThreadInOrder)
{
    std::vector<int> ran;
    std::atomic<int> offMain{0};
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            // Even numbers go without delay and odd ones with 10 ms, so the expected order is 0, 2
            // ... 48 and then 1, 3 ... 49. The vector needs no lock as long as the calls run on
            // the main thread, which offMain checks.
            dispatchAfter(i % 2 ? 0.01 : 0, [&, i] {
                if (!onMainThread())
                    ++offMain;
                ran.push_back(i);
            });
        }
    });
    // The main thread turns no event loop until the worker has ended, so the 50 calls are all
    // queued before the first one runs.
    worker.join();
    EXPECT_TRUE(drain());
    ASSERT_EQ(ran.size(), 50u);
    // Zero delays first, each kind in the order scheduled.
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(ran[size_t(i)], 2 * i);
        EXPECT_EQ(ran[size_t(25 + i)], 2 * i + 1);
    }
    EXPECT_EQ(offMain.load(), 0);
}

TEST(Dispatch, SyncMainFromAWorkerWaitsForTheMainThread)
{
    bool ranOnMain = false;
    std::atomic<bool> workerDone{false};
    bool sawResult = false;
    std::thread worker([&] {
        dispatchSyncMain([&] { ranOnMain = onMainThread(); });
        // Read on the worker right after the call returns, so it is true only if the worker really
        // waited for the main thread.
        sawResult = ranOnMain;
        workerDone = true;
    });
    // The event loop must turn while the worker is blocked. Joining at once would leave both
    // threads waiting for each other.
    EXPECT_TRUE(QTest::qWaitFor([&] { return workerDone.load(); }, 3000));
    worker.join();
    EXPECT_TRUE(sawResult);

    bool inline_ = false;
    // On the main thread itself the call runs in place, with no event loop turning.
    dispatchSyncMain([&] { inline_ = true; });
    EXPECT_TRUE(inline_);
}

using DispatchWithTestClock = WithTestClock;

TEST_F(DispatchWithTestClock, NothingDelayedRunsUntilAdvanced)
{
    bool ran = false;
    dispatchAfter(0.01, [&] { ran = true; });
    QTest::qWait(40);
    EXPECT_FALSE(ran);
    m_clock.advance(0.005);
    EXPECT_FALSE(ran);
    // The two steps add up to exactly 0.01 s; a call due at the very end of the span still runs.
    m_clock.advance(0.005);
    EXPECT_TRUE(ran);
}

TEST_F(DispatchWithTestClock, ZeroDelayStillRunsAtTheNextTurn)
{
    bool ran = false;
    dispatchAfter(0, [&] { ran = true; });
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST_F(DispatchWithTestClock, AdvanceRunsCallsScheduledWithinTheSpanAtTheirOwnTimes)
{
    const QDateTime start = Clock::now();
    std::string ran;
    qint64 secondSawMs = -1;
    dispatchAfter(1, [&] {
        ran += 'A';
        dispatchAfter(0.5, [&] {
            ran += 'B';
            secondSawMs = start.msecsTo(Clock::now());
        });
        dispatchAfter(0, [&] { ran += 'Z'; });
        dispatchAfter(5, [&] { ran += 'C'; });
    });
    dispatchAfter(1.2, [&] { ran += 'D'; });
    // A runs at 1 s and Z right after it at the same clock time, D at 1.2 s and B at 1 + 0.5 = 1.5
    // s. C is due at 6 s, which only the second advance reaches.
    m_clock.advance(2);
    EXPECT_EQ(ran, "AZDB");
    EXPECT_EQ(secondSawMs, 1500);
    EXPECT_EQ(start.msecsTo(Clock::now()), 2000);
    m_clock.advance(4);
    EXPECT_EQ(ran, "AZDBC");
}

TEST_F(DispatchWithTestClock, CallDueTogetherWithAnOlderOneRunsAfterIt)
{
    // The import is scheduled 0.36 s ahead; a call at 0.18 s schedules the save for the same moment.
    std::string ran;
    dispatchAfter(0.36, [&] { ran += "import "; });
    dispatchAfter(0.18, [&] {
        dispatchAfter(0.18, [&] { ran += "save "; });
        dispatchAfter(0.1, [&] { ran += "focus "; });
    });
    // The focus call is due at 0.18 + 0.1 = 0.28 s. Import and save are both due at 0.36 s, and
    // the import was scheduled first.
    m_clock.advance(1);
    EXPECT_EQ(ran, "focus import save ");
}

TEST(DispatchClockChange, PendingCallsKeepTheirRemainingDelay)
{
    bool ran = false;
    dispatchAfter(5, [&] { ran = true; });
    TestClock clock;
    // The call was scheduled under the system clock, and its remaining 5 s now count on the new
    // clock: not due after 4.9 s, due after 5.1 s.
    Clock::setCurrent(&clock);
    clock.advance(4.9);
    EXPECT_FALSE(ran);
    clock.advance(0.2);
    EXPECT_TRUE(ran);
    Clock::setCurrent(nullptr);
}

TEST(DispatchClockChange, DestroyedTestClockRestoresTheSystemClock)
{
    {
        // The inner scope destroys the clock while it is still the current one, which must not
        // leave a dangling pointer behind.
        TestClock clock;
        Clock::setCurrent(&clock);
        EXPECT_TRUE(Clock::current().isManual());
    }
    EXPECT_FALSE(Clock::current().isManual());
}
} // namespace
