#pragma once

#include <QDateTime>

// The one source of "now" for dates and for the main-queue scheduler, so tests can drive
// time. The system clock is used unless a test installs its own.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime currentDateTimeUtc() const = 0;
    // Monotonic milliseconds for timers and delays.
    virtual qint64 monotonicMs() const = 0;

    static const Clock &current();
    static QDateTime now() { return current().currentDateTimeUtc(); }
    // Installs `clock` (not owned); nullptr restores the system clock.
    static void setCurrent(const Clock *clock);
};

// A clock that moves only when told to. advance() also runs the main-queue calls that have
// fallen due, in their order.
class TestClock : public Clock
{
public:
    explicit TestClock(const QDateTime &start = QDateTime(QDate(2024, 1, 15), QTime(9, 0), Qt::UTC));
    QDateTime currentDateTimeUtc() const override;
    qint64 monotonicMs() const override { return m_ms; }
    void setDateTime(const QDateTime &utc);
    void advance(double seconds);

private:
    QDateTime m_start;
    qint64 m_ms = 0;
};
