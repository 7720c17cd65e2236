#pragma once

#include <QDateTime>
#include <atomic>

// The one source of "now": the dates the model writes (creation, modification, audit log) and
// the time of the main-queue scheduler (Dispatch.h). The system clock is used unless a test
// installs its own.
//
// Under a TestClock time stands still: a delayed main-queue call with a delay above zero never
// runs by itself, however long the event loop spins. TestClock::advance(seconds) moves time and
// runs, in their order, every call that falls due within the span, each with the clock set to
// its own due time; calls that those calls schedule run too when they fall due within the span.
// Calls with a zero delay are due at once, so they still run at the next turn of the event loop
// (and within advance()).
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime currentDateTimeUtc() const = 0;
    // Monotonic milliseconds for timers and delays.
    virtual qint64 monotonicMs() const = 0;
    // True when time moves only on request, so the scheduler must not wait for it.
    virtual bool isManual() const { return false; }

    // Safe to call from any thread.
    static const Clock &current();
    static QDateTime now() { return current().currentDateTimeUtc(); }
    // Installs `clock` (not owned); nullptr restores the system clock. Main thread only.
    // Pending delayed calls keep their remaining delay across the change.
    static void setCurrent(const Clock *clock);
};

// A clock that moves only when told to. Installing it is the test's job (Clock::setCurrent);
// a TestClock that is destroyed while installed puts the system clock back.
class TestClock : public Clock
{
public:
    explicit TestClock(const QDateTime &start = QDateTime(QDate(2024, 1, 15), QTime(9, 0), Qt::UTC));
    ~TestClock() override;
    TestClock(const TestClock &) = delete;
    TestClock &operator=(const TestClock &) = delete;

    QDateTime currentDateTimeUtc() const override;
    qint64 monotonicMs() const override { return m_ms.load(); }
    bool isManual() const override { return true; }
    // Sets the wall-clock date without moving monotonic time (no delayed call runs).
    void setDateTime(const QDateTime &utc);
    // Moves time forward and, when this clock is installed, runs the main-queue calls that
    // fall due meanwhile (see Clock). Main thread only; negative spans are ignored.
    void advance(double seconds);

private:
    std::atomic<qint64> m_startMsSinceEpoch;
    std::atomic<qint64> m_ms{0};
};
