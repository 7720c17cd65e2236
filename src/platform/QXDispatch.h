#pragma once

#include <functional>
#include <memory>

class SerialQueue;

// Holder of the application's one shared serial background queue (the integrity validation
// runs on it), and the way to the global queue.
class QXDispatch
{
public:
    // The one instance, made thread-safely on first use. When the application object is
    // destroyed the queue drops the blocks that have not started and waits for the running one.
    static QXDispatch *sharedQueues();

    SerialQueue *queue() const { return m_serial.get(); }
    // Runs blocks one after another on one worker thread, in the order given.
    void async(std::function<void()> block);
    // Blocks until every block queued so far has run (tests, shutdown); see SerialQueue.
    void waitUntilIdle();

    // The global queue: blocks run concurrently on QThreadPool::globalInstance().
    static void globalAsync(std::function<void()> block);

    ~QXDispatch();

private:
    QXDispatch();
    std::unique_ptr<SerialQueue> m_serial;
};
