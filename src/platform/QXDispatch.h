#pragma once

#include <QObject>
#include <functional>
#include <memory>

// The application's one shared serial background queue, and the global queue.
class SerialQueue;

class QXDispatch
{
public:
    static QXDispatch *sharedQueues();

    // Runs blocks one after another on one worker thread, in the order given.
    void async(std::function<void()> block);
    // Blocks until every block queued so far has run (tests, shutdown).
    void waitUntilIdle();

    // The global queue: blocks run concurrently on the shared thread pool.
    static void globalAsync(std::function<void()> block);

private:
    QXDispatch();
    std::unique_ptr<SerialQueue> m_serial;
};
