/*
 * Runs blocks on serial queues, the shared queues and the global queue, and checks their order,
 * threads, waiting and teardown. Blocks run on other threads, so a test first waits for the queue,
 * joins a thread or polls a counter before it reads results. Blocks may also hop synchronously to
 * the main thread, which must keep answering while it waits for a queue. The last two tests belong
 * together: one leaves work pending in a child process, the other starts that child and checks
 * that it ends.
 */
#include "platform/QXDispatch.h"
#include "platform/Dispatch.h"
#include "platform/SerialQueue.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

namespace {
// Needs a live application object, as the main thread is taken from it.
bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

TEST(SerialQueue, RunsBlocksInOrderOneAtATimeOnOneWorker)
{
    SerialQueue queue(QStringLiteral("test.serial"));
    // This vector and the set of thread ids have no lock: they rely on the queue running one block
    // at a time, and on waitUntilIdle before the test reads them.
    std::vector<int> ran;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::set<std::thread::id> threads;
    for (int i = 0; i < 200; ++i) {
        queue.async([&, i] {
            // Counts the blocks inside this section right now; a value above 1 means two
            // overlapped.
            const int now = ++running;
            mostAtOnce = std::max(mostAtOnce.load(), now);
            // Blocks 0, 50, 100 and 150 pause, which gives a second worker, if there were one, the
            // chance to overtake.
            if (i % 50 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ran.push_back(i);
            threads.insert(std::this_thread::get_id());
            --running;
        });
    }
    queue.waitUntilIdle();
    ASSERT_EQ(ran.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(ran[size_t(i)], i);
    EXPECT_EQ(mostAtOnce.load(), 1);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST(SerialQueue, KeepsEachProducersOrder)
{
    SerialQueue queue(QStringLiteral("test.serial"));
    std::mutex mutex;
    std::vector<std::pair<int, int>> ran;
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < 100; ++i) {
                queue.async([&, p, i] {
                    std::lock_guard lock(mutex);
                    ran.emplace_back(p, i);
                });
            }
        });
    }
    // Joined before the wait, or the queue could be idle for a moment while producers still have
    // blocks to add.
    for (std::thread &producer : producers)
        producer.join();
    queue.waitUntilIdle();
    ASSERT_EQ(ran.size(), 400u);
    // Blocks of different producers may mix freely; only the order within one producer counts. For
    // (0,0), (1,0), (0,1) the counter next[0] goes from 0 to 2 and next[1] to 1, and each i equals
    // the count before its step.
    int next[4] = {0, 0, 0, 0};
    for (const auto &[p, i] : ran)
        EXPECT_EQ(i, next[p]++);
}

TEST(SerialQueue, WaitingOnTheMainThreadStillAnswersSyncHops)
{
    // The integrity validation reports through synchronous hops; a test waiting for it on the
    // main thread must not deadlock.
    SerialQueue queue(QStringLiteral("test.serial"));
    bool hopOnMain = false;
    int hops = 0;
    for (int i = 0; i < 3; ++i) {
        queue.async([&] {
            dispatchSyncMain([&] {
                hopOnMain = onMainThread();
                ++hops;
            });
        });
    }
    // The worker is held in each hop until the main thread has run it, so this wait has to run the
    // hops itself.
    queue.waitUntilIdle();
    EXPECT_EQ(hops, 3);
    EXPECT_TRUE(hopOnMain);
}

TEST(SerialQueue, WaitFromItsOwnBlockReturns)
{
    SerialQueue queue(QStringLiteral("test.serial"));
    std::atomic<bool> returned{false};
    queue.async([&] {
        // Seen from inside a block the queue is never idle, as the block itself is still running;
        // the call has to return instead of waiting for its own caller.
        queue.waitUntilIdle();
        returned = true;
    });
    queue.waitUntilIdle();
    EXPECT_TRUE(returned.load());
}

TEST(SerialQueue, DestroyingItDropsWaitingBlocksAndLetsTheRunningOneFinish)
{
    std::atomic<bool> firstFinished{false};
    std::atomic<int> laterRan{0};
    auto capture = std::make_shared<int>(0);
    std::weak_ptr<int> watch = capture;
    {
        // Declared in an inner scope so that its destructor runs before the checks below.
        SerialQueue queue(QStringLiteral("test.serial"));
        QSemaphore started;
        queue.async([&] {
            started.release();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            firstFinished = true;
        });
        // These wait behind the sleeping block, and each holds a copy of the shared pointer.
        for (int i = 0; i < 10; ++i)
            queue.async([&laterRan, capture] { ++laterRan; });
        // From here on only the queued blocks keep the int alive, so the weak pointer tells
        // whether they were destroyed.
        capture.reset();
        // Without this the scope could end before the first block starts, and it would be dropped
        // like the others.
        started.acquire();
    }
    EXPECT_TRUE(firstFinished.load());
    EXPECT_EQ(laterRan.load(), 0);
    EXPECT_TRUE(watch.expired()); // the dropped blocks released what they held
}

TEST(SerialQueue, RefusesBlocksAfterShutdown)
{
    SerialQueue queue(QStringLiteral("test.serial"));
    queue.shutdown();
    bool ran = false;
    queue.async([&] { ran = true; });
    // Has to return even though the queue no longer takes work.
    queue.waitUntilIdle();
    EXPECT_FALSE(ran);
}

TEST(QXDispatch, SharedQueuesIsOneInstanceForEveryThread)
{
    // Sized before the threads start and written at one index per thread, so it needs no lock.
    std::vector<QXDispatch *> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = QXDispatch::sharedQueues(); });
    for (std::thread &thread : threads)
        thread.join();
    for (QXDispatch *queues : seen)
        EXPECT_EQ(queues, QXDispatch::sharedQueues());
    EXPECT_NE(QXDispatch::sharedQueues()->queue(), nullptr);
}

TEST(QXDispatch, GlobalQueueRunsBlocksConcurrentlyOffTheMainThread)
{
    // Each block waits for the other: only concurrent blocks get through.
    QSemaphore first;
    QSemaphore second;
    std::atomic<int> done{0};
    std::atomic<int> onMain{0};
    // Run one after the other, the first block would time out after 5 seconds and the second would
    // find its semaphore already released, leaving done at 1 instead of 2.
    QXDispatch::globalAsync([&] {
        onMain += onMainThread();
        first.release();
        if (second.tryAcquire(1, 5000))
            ++done;
    });
    QXDispatch::globalAsync([&] {
        onMain += onMainThread();
        second.release();
        if (first.tryAcquire(1, 5000))
            ++done;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load() == 2; }, 10000));
    EXPECT_EQ(onMain.load(), 0);
}

// Run in a child process by the test below: leaves the shared queue busy, with a block that
// hops to the main thread and more blocks waiting, and lets the program end.
TEST(QXDispatchExitProbe, LeaveBlocksPending)
{
    // In an ordinary run of the whole suite the variable is not set and the probe is skipped.
    if (qEnvironmentVariableIsEmpty("KALVENTO_EXIT_PROBE"))
        GTEST_SKIP() << "runs only inside QXDispatch.ProgramEndsCleanlyWithBlocksPending";
    QSemaphore started;
    QXDispatch::sharedQueues()->async([&started] {
        started.release();
        // The pause gives the main thread time to be on its way out before the hop asks for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        dispatchSyncMain([] {});
    });
    // Each block sleeps for 30 seconds, longer than the 20 the parent allows, so an exit that ran
    // even one of them would fail the parent test.
    for (int i = 0; i < 5; ++i)
        QXDispatch::sharedQueues()->async([] { std::this_thread::sleep_for(std::chrono::seconds(30)); });
    dispatchAfter(60, [] {});
    // Makes sure the program ends with the first block running, not merely queued; the block also
    // refers to this local semaphore.
    started.acquire();
}

TEST(QXDispatch, ProgramEndsCleanlyWithBlocksPending)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KALVENTO_EXIT_PROBE"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same test program again, limited to the probe by the filter.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=QXDispatchExitProbe.LeaveBlocksPending")});
    // ASSERT, since the exit status says nothing while the child is still running.
    ASSERT_TRUE(child.waitForFinished(20000)) << "the program hung at exit";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().constData();
}
} // namespace
