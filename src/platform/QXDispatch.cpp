// Placeholder: replaced by the serial queue.
#include "platform/QXDispatch.h"

#include <QThreadPool>

class SerialQueue : public QThreadPool
{};

QXDispatch::QXDispatch() : m_serial(std::make_unique<SerialQueue>())
{
    m_serial->setMaxThreadCount(1);
}

QXDispatch *QXDispatch::sharedQueues()
{
    static QXDispatch queues;
    return &queues;
}

void QXDispatch::async(std::function<void()> block)
{
    m_serial->start(std::move(block));
}

void QXDispatch::waitUntilIdle()
{
    m_serial->waitForDone();
}

void QXDispatch::globalAsync(std::function<void()> block)
{
    QThreadPool::globalInstance()->start(std::move(block));
}
