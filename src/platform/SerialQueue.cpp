/*
 * Keeps a deque of blocks that one worker thread, started by the first block, takes from the front
 * and runs with the mutex released. The mutex guards the deque, the thread handle and both flags;
 * one condition variable announces new blocks, finished blocks and shutdown to worker and waiters
 * alike. On the main thread waiting becomes polling, so that a running block can still get its
 * main-thread calls answered.
 */
#include "platform/SerialQueue.h"

#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>
#include <chrono>
#include <pthread.h>

namespace {
bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
} // namespace

SerialQueue::SerialQueue(const QString &label) : m_label(label) {}

SerialQueue::~SerialQueue()
{
    shutdown();
}

void SerialQueue::async(std::function<void()> block)
{
    if (!block)
        return;
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return;
    m_blocks.push_back(std::move(block));
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] { run(); });
        // Written under the mutex that the new worker takes before its first block, so a block
        // calling isCurrent() finds it set.
        m_workerId = m_thread.get_id();
    }
    m_changed.notify_all();
}

void SerialQueue::waitUntilIdle()
{
    if (isCurrent()) {
        qWarning("SerialQueue %s: waitUntilIdle() from its own block", qPrintable(m_label));
        return;
    }
    std::unique_lock lock(m_mutex);
    waitLocked(lock, [this] { return m_blocks.empty() && !m_busy; });
}

bool SerialQueue::isCurrent() const
{
    std::lock_guard lock(m_mutex);
    return m_thread.joinable() && std::this_thread::get_id() == m_workerId;
}

void SerialQueue::shutdown()
{
    // Declared outside the lock's scope, so the dropped blocks and their captures are destroyed
    // after the mutex is released.
    std::deque<std::function<void()>> dropped;
    std::thread worker;
    {
        std::unique_lock lock(m_mutex);
        m_stopping = true;
        dropped.swap(m_blocks);
        m_changed.notify_all();
        if (m_thread.joinable() && std::this_thread::get_id() == m_workerId) {
            // Shut down from its own block: it cannot wait for itself.
            m_thread.detach();
            return;
        }
        waitLocked(lock, [this] { return !m_busy; });
        worker = std::move(m_thread);
    }
    if (worker.joinable())
        worker.join();
}

void SerialQueue::run()
{
    // The end of the label is kept: "de.kalvento.serial" becomes "kalvento.serial".
    const QByteArray name = m_label.toUtf8().right(15); // the kernel keeps 15 bytes
    pthread_setname_np(pthread_self(), name.constData());
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_blocks.empty(); });
        if (m_stopping)
            return;
        std::function<void()> block = std::move(m_blocks.front());
        m_blocks.pop_front();
        // Covers the time when the deque is already empty but the last block still runs.
        m_busy = true;
        lock.unlock();
        block();
        block = nullptr; // captures die outside the lock
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

void SerialQueue::waitLocked(std::unique_lock<std::mutex> &lock, const std::function<bool()> &done)
{
    if (!onMainThread()) {
        m_changed.wait(lock, done);
        return;
    }
    while (!done()) {
        m_changed.wait_for(lock, std::chrono::milliseconds(2));
        // The worker needs the mutex to report its block as done, so it must not be held while
        // requests are served.
        lock.unlock();
        MainQueue::instance().serviceSyncRequests();
        lock.lock();
    }
}
