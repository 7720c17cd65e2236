/*
 * Hands blocks to one serial worker, made on first use, or to Qt's global thread pool, and ties
 * the end of the serial worker to the end of the application object.
 */
#include "platform/QXDispatch.h"

#include "platform/MainQueue.h"
#include "platform/SerialQueue.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace {
void shutDownQueues()
{
    // Release main-thread hops first, so the running block can finish without the main thread.
    MainQueue::instance().shutdown();
    QXDispatch::sharedQueues()->queue()->shutdown();
}
} // namespace

QXDispatch::QXDispatch() : m_serial(std::make_unique<SerialQueue>(QStringLiteral("de.kalvento.serial")))
{
    // Registered once, since the constructor runs only for the static in sharedQueues(); the
    // QCoreApplication destructor calls it.
    qAddPostRoutine(shutDownQueues);
}

QXDispatch::~QXDispatch() = default;

QXDispatch *QXDispatch::sharedQueues()
{
    static QXDispatch queues;
    return &queues;
}

void QXDispatch::async(std::function<void()> block)
{
    m_serial->async(std::move(block));
}

void QXDispatch::waitUntilIdle()
{
    m_serial->waitUntilIdle();
}

void QXDispatch::globalAsync(std::function<void()> block)
{
    if (block)
        QThreadPool::globalInstance()->start(std::move(block));
}
