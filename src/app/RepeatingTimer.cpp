#include "app/RepeatingTimer.h"

RepeatingTimer::RepeatingTimer(double intervalSeconds, std::function<void()> action, QObject *parent)
    : QObject(parent), m_interval(intervalSeconds > 0.0 ? intervalSeconds : 0.0001), m_action(std::move(action))
{
    schedule();
}

RepeatingTimer::~RepeatingTimer()
{
    invalidate();
}

void RepeatingTimer::schedule()
{
    m_token = dispatchAfter(m_interval, this, [this] { fire(); });
}

void RepeatingTimer::fire()
{
    // The next tick is due one interval after this one, whatever the action does.
    schedule();
    ++m_fireCount;
    // A copy, so that an action which deletes the timer does not pull itself from under its feet.
    const std::function<void()> action = m_action;
    if (action)
        action();
}

void RepeatingTimer::invalidate()
{
    if (m_token != 0)
        cancelDispatch(m_token);
    m_token = 0;
}

QString RepeatingTimer::description() const
{
    return QStringLiteral("<RepeatingTimer interval: %1 s, valid: %2>")
        .arg(m_interval)
        .arg(isValid() ? QStringLiteral("YES") : QStringLiteral("NO"));
}
