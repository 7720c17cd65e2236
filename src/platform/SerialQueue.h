#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Runs blocks one after another, in the order given, on one worker thread of its own.
class SerialQueue
{
public:
    explicit SerialQueue(const QString &label);
    // Drops the blocks that have not started and waits for the running one (shutdown()).
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    QString label() const { return m_label; }
    // Queues `block`; dropped once the queue has been shut down.
    void async(std::function<void()> block);
    // Blocks until every block queued so far has run. On the main thread it keeps answering
    // dispatchSyncMain() meanwhile, so a block that hops to the main thread cannot deadlock it.
    // Returns at once when called from one of the queue's own blocks.
    void waitUntilIdle();
    // True on the queue's worker thread.
    bool isCurrent() const;
    // Refuses new blocks, drops those not yet started and waits for the running one.
    void shutdown();

private:
    void run();
    // Waits on m_changed until `done`; on the main thread it serves dispatchSyncMain() between looks.
    void waitLocked(std::unique_lock<std::mutex> &lock, const std::function<bool()> &done);

    const QString m_label;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_blocks;
    std::thread m_thread;
    std::thread::id m_workerId;
    bool m_busy = false;
    bool m_stopping = false;
};
