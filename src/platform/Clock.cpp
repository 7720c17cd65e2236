// Placeholder: replaced by the injectable clock.
#include "platform/Clock.h"

#include <QElapsedTimer>

namespace {
class SystemClock : public Clock
{
public:
    QDateTime currentDateTimeUtc() const override { return QDateTime::currentDateTimeUtc(); }
    qint64 monotonicMs() const override
    {
        static QElapsedTimer timer = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return timer.elapsed();
    }
};
const Clock *g_clock = nullptr;
} // namespace

const Clock &Clock::current()
{
    static SystemClock system;
    return g_clock ? *g_clock : system;
}

void Clock::setCurrent(const Clock *clock)
{
    g_clock = clock;
}

TestClock::TestClock(const QDateTime &start) : m_start(start.toUTC()) {}

QDateTime TestClock::currentDateTimeUtc() const
{
    return m_start.addMSecs(m_ms);
}

void TestClock::setDateTime(const QDateTime &utc)
{
    m_start = utc.toUTC().addMSecs(-m_ms);
}

void TestClock::advance(double seconds)
{
    m_ms += qint64(seconds * 1000);
}
