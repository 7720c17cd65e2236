/*
 * Answers the time from the system or an installed test clock and keeps the main queue in step: a
 * clock change passes it both readings, an advance has it run what falls due.
 */
#include "platform/Clock.h"

#include "platform/MainQueue.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

namespace {
class SystemClock : public Clock
{
public:
    QDateTime currentDateTimeUtc() const override { return QDateTime::currentDateTimeUtc(); }
    qint64 monotonicMs() const override
    {
        static const QElapsedTimer timer = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return timer.elapsed();
    }
};

std::atomic<const Clock *> g_clock{nullptr};

const SystemClock &systemClock()
{
    static const SystemClock system;
    return system;
}
} // namespace

const Clock &Clock::current()
{
    const Clock *installed = g_clock.load();
    return installed ? *installed : systemClock();
}

void Clock::setCurrent(const Clock *clock)
{
    // Read before the store, as the old clock is out of reach afterwards; a call due at 5300 with
    // the old clock at 5000 has 300 left.
    const qint64 before = current().monotonicMs();
    g_clock.store(clock);
    MainQueue::instance().rebase(before, current().monotonicMs());
}

TestClock::TestClock(const QDateTime &start) : m_startMsSinceEpoch(start.toMSecsSinceEpoch()) {}

TestClock::~TestClock()
{
    if (g_clock.load() == this)
        Clock::setCurrent(nullptr);
}

QDateTime TestClock::currentDateTimeUtc() const
{
    return QDateTime::fromMSecsSinceEpoch(m_startMsSinceEpoch.load() + m_ms.load(), Qt::UTC);
}

void TestClock::setDateTime(const QDateTime &utc)
{
    // The elapsed part is taken off so that the sum in currentDateTimeUtc() gives exactly `utc`.
    m_startMsSinceEpoch.store(utc.toMSecsSinceEpoch() - m_ms.load());
}

void TestClock::advance(double seconds)
{
    if (!(seconds > 0))
        return;
    const qint64 target = m_ms.load() + qint64(std::llround(std::min(seconds, 1e12) * 1000.0));
    if (g_clock.load() == this) {
        MainQueue::instance().runUntil(target, [this](qint64 due) {
            // Time does not go back: a call that advances the clock itself may already have passed
            // `due`.
            if (due > m_ms.load())
                m_ms.store(due);
        });
    }
    if (target > m_ms.load())
        m_ms.store(target);
}
