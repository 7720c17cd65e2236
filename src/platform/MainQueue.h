#pragma once

#include "platform/Dispatch.h"

#include <QPointer>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

class MainQueueDriver;

// The ordered scheduler behind Dispatch.h, and the main thread's side of dispatchSyncMain().
// Qt's timers do not promise an order between timers due together, so one queue ordered by
// (due time, sequence number) is drained by one timer on the main thread.
class MainQueue
{
public:
    static MainQueue &instance();

    DispatchToken schedule(qint64 delayMs, const QObject *context, std::function<void()> fn);
    bool cancel(DispatchToken token);
    int pendingCount() const;

    void runSyncOnMain(const std::function<void()> &fn);
    // Runs the waiting dispatchSyncMain() requests. Main thread only.
    void serviceSyncRequests();

    // For TestClock::advance(): runs, in order, every call due at or before `targetMs`, calling
    // `setTime` with each call's due time first. Main thread only.
    void runUntil(qint64 targetMs, const std::function<void(qint64)> &setTime);
    // The clock was replaced: every pending call keeps its remaining delay.
    void rebase(qint64 oldNowMs, qint64 newNowMs);

    // The application object is going away: drops pending calls, releases waiting
    // dispatchSyncMain() callers and refuses new work. Main thread only.
    void shutdown();

    // Called by the driver on the main thread (posted wake-up or timer).
    void wake();

private:
    MainQueue();

    struct Call
    {
        std::function<void()> fn;
        QPointer<const QObject> context;
        bool hasContext = false;
    };
    struct SyncRequest
    {
        const std::function<void()> *fn = nullptr;
        bool finished = false;
    };
    using Key = std::pair<qint64, quint64>; // due time, sequence number

    bool takeNext(qint64 dueLimit, quint64 sequenceLimit, Call &call, qint64 *due = nullptr);
    void rearm();
    void postWakeLocked();
    void ensureDriverLocked();

    mutable std::mutex m_mutex;
    std::condition_variable m_syncDone;
    std::map<Key, Call> m_calls;
    std::unordered_map<quint64, qint64> m_dueBySequence;
    std::deque<std::shared_ptr<SyncRequest>> m_syncRequests;
    quint64 m_nextSequence = 1;
    MainQueueDriver *m_driver = nullptr;
    bool m_wakePosted = false;
    bool m_shutDown = false;
};
