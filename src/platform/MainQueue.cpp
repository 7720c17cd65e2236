/*
 * Runs delayed calls on the main thread in a fixed order, and lets other threads wait while a
 * function runs there. A scheduled call is filed under its due time and sequence number; the
 * driver's timer or a posted event then leads to wake(), which serves the waiting requests first,
 * takes the due calls one by one and rearms. One mutex guards the shared state but is not held
 * while a scheduled function runs, so that function may schedule or cancel. Methods ending in
 * "Locked" expect the mutex held; rearm() takes it itself.
 */
#include "platform/MainQueue.h"

#include "platform/Clock.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimerEvent>
#include <climits>
#include <limits>

namespace {
QEvent::Type wakeEventType()
{
    // Drawn from Qt once, at first use, so the number stays the same and differs from other
    // registered event types.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool onMainThread()
{
    // Also false while there is no application object; runSyncOnMain() tells the two cases apart.
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void shutDownMainQueue()
{
    MainQueue::instance().shutdown();
}
} // namespace

// Lives on the main thread; turns posted wake-ups and the one timer into MainQueue::wake().
class MainQueueDriver : public QObject
{
public:
    explicit MainQueueDriver(MainQueue *queue) : m_queue(queue) {}

    // A longer wait is capped at INT_MAX ms, about 24.8 days. With 30 days to go the timer fires
    // early, wake() finds nothing due, and rearm() starts it again for the rest.
    void startTimer(qint64 ms) { m_timer.start(int(qMin<qint64>(ms, INT_MAX)), Qt::PreciseTimer, this); }
    void stopTimer() { m_timer.stop(); }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != wakeEventType())
            return QObject::event(event);
        m_queue->wake();
        return true;
    }
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() != m_timer.timerId())
            return QObject::timerEvent(event);
        // QBasicTimer repeats until stopped; wake() sets the next wait through rearm().
        m_timer.stop();
        m_queue->wake();
    }

private:
    MainQueue *m_queue;
    QBasicTimer m_timer;
};

MainQueue &MainQueue::instance()
{
    // Never destroyed: calls may be scheduled during static destruction; they are refused.
    static MainQueue *const queue = new MainQueue;
    return *queue;
}

MainQueue::MainQueue()
{
    // Qt runs post routines while the application object is being destroyed, the last moment to
    // delete a driver that lives on its events.
    qAddPostRoutine(shutDownMainQueue);
}

DispatchToken MainQueue::schedule(qint64 delayMs, const QObject *context, std::function<void()> fn)
{
    // Sequence numbers start at 1, so the token 0 can mean that the call was refused.
    if (!fn)
        return 0;
    std::unique_lock lock(m_mutex);
    if (m_shutDown)
        return 0;
    // Without an application object no driver is made and the call stays in the map; a later
    // schedule() makes the driver and arms it for the earlier calls too.
    ensureDriverLocked();
    const quint64 sequence = m_nextSequence++;
    const qint64 due = Clock::current().monotonicMs() + delayMs;
    m_calls.emplace(Key(due, sequence), Call{std::move(fn), QPointer<const QObject>(context), context != nullptr});
    m_dueBySequence.emplace(sequence, due);
    // rearm() locks the mutex again, so it must be released first. Other threads may not touch the
    // driver's timer and post a wake-up, which ends in rearm() on the main thread.
    if (onMainThread()) {
        lock.unlock();
        rearm();
    } else {
        postWakeLocked();
    }
    return sequence;
}

bool MainQueue::cancel(DispatchToken token)
{
    Call removed; // destroyed after the lock is released: its captures may schedule again
    std::lock_guard lock(m_mutex);
    const auto found = m_dueBySequence.find(token);
    if (found == m_dueBySequence.end())
        return false;
    const auto call = m_calls.find(Key(found->second, token));
    removed = std::move(call->second);
    m_calls.erase(call);
    m_dueBySequence.erase(found);
    return true;
}

int MainQueue::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_calls.size());
}

void MainQueue::runSyncOnMain(const std::function<void()> &fn)
{
    if (!fn)
        return;
    if (onMainThread()) {
        fn();
        return;
    }
    std::unique_lock lock(m_mutex);
    if (m_shutDown)
        return;
    if (!QCoreApplication::instance()) {
        // No event loop to hop to yet (command-line use before the application object).
        lock.unlock();
        fn();
        return;
    }
    ensureDriverLocked();
    auto request = std::make_shared<SyncRequest>();
    // A plain pointer is enough: the caller stays blocked below until the request is finished, so
    // its function outlives the use.
    request->fn = &fn;
    m_syncRequests.push_back(request);
    postWakeLocked();
    // wait() releases the mutex while sleeping, which lets the main thread fetch the request. The
    // condition is checked again because notify_all() wakes the callers of other requests too.
    m_syncDone.wait(lock, [&] { return request->finished; });
}

void MainQueue::serviceSyncRequests()
{
    for (;;) {
        std::shared_ptr<SyncRequest> request;
        {
            std::lock_guard lock(m_mutex);
            if (m_syncRequests.empty())
                return;
            request = m_syncRequests.front();
            m_syncRequests.pop_front();
        }
        (*request->fn)();
        {
            std::lock_guard lock(m_mutex);
            request->finished = true;
        }
        m_syncDone.notify_all();
    }
}

bool MainQueue::takeNext(qint64 dueLimit, quint64 sequenceLimit, Call &call, qint64 *due)
{
    std::lock_guard lock(m_mutex);
    if (m_calls.empty())
        return false;
    // The map is sorted by due time, then sequence number, so if the first call may not run yet,
    // the search ends here.
    const auto first = m_calls.begin();
    if (first->first.first > dueLimit || first->first.second >= sequenceLimit)
        return false;
    if (due)
        *due = first->first.first;
    call = std::move(first->second);
    m_dueBySequence.erase(first->first.second);
    m_calls.erase(first);
    return true;
}

void MainQueue::wake()
{
    {
        std::lock_guard lock(m_mutex);
        // Cleared before any work, so that something arriving during this turn can post a new
        // wake-up instead of relying on the one being handled.
        m_wakePosted = false;
    }
    serviceSyncRequests();
    const qint64 now = Clock::current().monotonicMs();
    quint64 sequenceLimit = 0;
    {
        std::lock_guard lock(m_mutex);
        sequenceLimit = m_nextSequence; // calls scheduled from here on wait for a later turn
    }
    Call call;
    while (takeNext(now, sequenceLimit, call)) {
        // Arm first, so a nested event loop inside the call still runs the calls after it.
        rearm();
        // A call whose context object has died is dropped without running; hasContext keeps it
        // apart from a call that was given no context.
        if (!call.hasContext || call.context)
            call.fn();
        // Destroys the captures here, with the mutex free. Left to the assignment in takeNext(),
        // they would die under the lock, and a destructor that schedules would deadlock.
        call = Call();
    }
    rearm();
}

void MainQueue::runUntil(qint64 targetMs, const std::function<void(qint64)> &setTime)
{
    Q_ASSERT(onMainThread() || !QCoreApplication::instance());
    Call call;
    qint64 due = 0;
    // No sequence limit here: calls added on the way run too if they fall due in time. With a
    // target of 100, a call due at 30 that schedules another 50 ms later gets it run at 80,
    // provided setTime moves the current clock.
    while (takeNext(targetMs, std::numeric_limits<quint64>::max(), call, &due)) {
        setTime(due);
        rearm();
        if (!call.hasContext || call.context)
            call.fn();
        call = Call();
    }
    setTime(targetMs);
    rearm();
}

void MainQueue::rebase(qint64 oldNowMs, qint64 newNowMs)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_calls.empty())
            return;
        // A call due at 150 when the old clock read 100 moves to 1050 when the new one reads 1000,
        // so 50 ms remain. One shift for all calls keeps their order.
        const qint64 shift = newNowMs - oldNowMs;
        std::map<Key, Call> shifted;
        for (auto &[key, call] : m_calls)
            shifted.emplace(Key(key.first + shift, key.second), std::move(call));
        m_calls.swap(shifted);
        for (auto &[sequence, due] : m_dueBySequence)
            due += shift;
    }
    if (onMainThread()) {
        rearm();
    } else {
        std::lock_guard lock(m_mutex);
        postWakeLocked();
    }
}

void MainQueue::shutdown()
{
    // Declared outside the locked block, so the dropped calls are destroyed with the mutex free
    // and their captures may call back into the queue.
    std::map<Key, Call> dropped;
    MainQueueDriver *driver = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (m_shutDown)
            return;
        m_shutDown = true;
        dropped.swap(m_calls);
        m_dueBySequence.clear();
        for (const auto &request : m_syncRequests)
            request->finished = true; // the waiting thread goes on without its hop
        m_syncRequests.clear();
        driver = m_driver;
        m_driver = nullptr;
    }
    m_syncDone.notify_all();
    // Deleting the driver also removes its posted events, so no late wake-up arrives.
    delete driver;
}

void MainQueue::rearm()
{
    std::lock_guard lock(m_mutex);
    if (!m_driver)
        return;
    if (m_calls.empty()) {
        m_driver->stopTimer();
        return;
    }
    const Clock &clock = Clock::current();
    const qint64 wait = m_calls.begin()->first.first - clock.monotonicMs();
    if (wait <= 0) {
        // Something is due already. A posted event replaces the timer, and repeated rearming in
        // one turn still leads to a single wake-up.
        m_driver->stopTimer();
        postWakeLocked();
    } else if (clock.isManual()) {
        m_driver->stopTimer(); // only TestClock::advance() moves time on
    } else {
        m_driver->startTimer(wait);
    }
}

void MainQueue::postWakeLocked()
{
    if (!m_driver || m_wakePosted)
        return;
    // One wake-up handles everything waiting, so no second one is posted until wake() clears the
    // flag.
    m_wakePosted = true;
    QCoreApplication::postEvent(m_driver, new QEvent(wakeEventType()));
}

void MainQueue::ensureDriverLocked()
{
    if (m_driver || !QCoreApplication::instance())
        return;
    m_driver = new MainQueueDriver(this);
    // Made on whichever thread schedules first; its events belong to the main thread.
    m_driver->moveToThread(QCoreApplication::instance()->thread());
}
