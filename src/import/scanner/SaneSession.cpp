/*
 * Queues closures and runs them one after another on a single worker thread, between one
 * sane_init() and one sane_exit(). The first post() creates the thread; later ones append to the
 * queue and wake it. runAndWait() builds on post() and blocks its caller until the closure has
 * run.
 */
#include "import/scanner/SaneSession.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <sane/sane.h>
#include <thread>

namespace {

class SaneThread
{
public:
    ~SaneThread()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void post(std::function<void()> task)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping)
                return;
            m_tasks.push_back(std::move(task));
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_all();
    }

private:
    void run()
    {
        SANE_Int version = 0;
        const bool started = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
                // The queue can be empty here only when stopping, so tasks posted before the
                // destructor ran are still worked off.
                if (m_tasks.empty())
                    break;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
        if (started)
            sane_exit();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::thread m_thread;
    bool m_stopping = false;
};

SaneThread &saneThread()
{
    static SaneThread thread;
    return thread;
}

} // namespace

void SaneSession::post(std::function<void()> task)
{
    saneThread().post(std::move(task));
}

// Must not be called from a task on the SANE thread: it would wait for a closure queued behind
// itself.
void SaneSession::runAndWait(const std::function<void()> &task)
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    saneThread().post([&] {
        task();
        // Notifying under the lock keeps the waiter from returning and destroying `mutex` and
        // `done` while they are still in use here.
        const std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        done.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return finished; });
}
