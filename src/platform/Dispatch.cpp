/*
 * Hands calls to the main queue: seconds become whole milliseconds here, while ordering,
 * cancelling and the change of thread are left to the queue.
 */
#include "platform/Dispatch.h"

#include "platform/MainQueue.h"

#include <algorithm>
#include <cmath>

namespace {
qint64 delayMs(double seconds)
{
    // Ten years is "never" for a desktop session and keeps the arithmetic far from overflow.
    constexpr double longest = 10.0 * 365 * 24 * 3600;
    // The negated test also sends NaN to zero.
    if (!(seconds > 0))
        return 0;
    // 0.25 gives 250, while 0.0004 rounds to 0 and so counts as a zero delay.
    return qint64(std::llround(std::min(seconds, longest) * 1000.0));
}
} // namespace

DispatchToken dispatchAfter(double seconds, std::function<void()> fn)
{
    return MainQueue::instance().schedule(delayMs(seconds), nullptr, std::move(fn));
}

DispatchToken dispatchAfter(double seconds, const QObject *context, std::function<void()> fn)
{
    return MainQueue::instance().schedule(delayMs(seconds), context, std::move(fn));
}

bool cancelDispatch(DispatchToken token)
{
    return MainQueue::instance().cancel(token);
}

int pendingDispatchCount()
{
    return MainQueue::instance().pendingCount();
}

void dispatchSyncMain(const std::function<void()> &fn)
{
    MainQueue::instance().runSyncOnMain(fn);
}

void dispatchAsyncMain(std::function<void()> fn)
{
    // Queued even when called on the main thread, so `fn` does not run before this returns.
    MainQueue::instance().schedule(0, nullptr, std::move(fn));
}
