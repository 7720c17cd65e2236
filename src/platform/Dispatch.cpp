// Placeholder: replaced by the ordered scheduler.
#include "platform/Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

DispatchToken dispatchAfter(double seconds, std::function<void()> fn)
{
    QTimer::singleShot(int(seconds * 1000), QCoreApplication::instance(), std::move(fn));
    return 0;
}

DispatchToken dispatchAfter(double seconds, const QObject *context, std::function<void()> fn)
{
    QTimer::singleShot(int(seconds * 1000), context, std::move(fn));
    return 0;
}

bool cancelDispatch(DispatchToken)
{
    return false;
}

void dispatchSyncMain(const std::function<void()> &fn)
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        fn();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

void dispatchAsyncMain(std::function<void()> fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}
