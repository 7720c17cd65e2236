/*
 * Turns moments into wall-clock fields and back, and numbers weeks, in one time zone with one set
 * of week rules. The other methods get these through timeZone() and firstDayOfWeek(), which either
 * ask the system or return the fixed values. The way back from fields first carries overflow, then
 * looks for a UTC offset that reproduces the wall time; that is where clock changes are settled.
 */
#include "store/helpers/UserCalendar.h"

#include <QList>
#include <QLocale>

namespace {
constexpr qint64 kSecondsPerDay = 86400;

// Division rounding toward negative infinity, for carrying negative fields.
qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division cuts toward zero, so one is taken off when a remainder is left and the signs
    // differ: floorDiv(-1, 60) is -1, and second -1 becomes 59 of the minute before.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
} // namespace

UserCalendar::UserCalendar(const QTimeZone &zone, Qt::DayOfWeek firstDayOfWeek)
    : m_followsSystem(false), m_zone(zone), m_firstDayOfWeek(firstDayOfWeek)
{}

QTimeZone UserCalendar::timeZone() const
{
    return m_followsSystem ? QTimeZone::systemTimeZone() : m_zone;
}

Qt::DayOfWeek UserCalendar::firstDayOfWeek() const
{
    return m_followsSystem ? QLocale().firstDayOfWeek() : m_firstDayOfWeek;
}

int UserCalendar::firstWeekday() const
{
    return firstDayOfWeek() % 7 + 1;
}

int UserCalendar::minimumDaysInFirstWeek() const
{
    return firstDayOfWeek() == Qt::Monday ? 4 : 1;
}

UserCalendar::Fields UserCalendar::fields(const QDateTime &date) const
{
    const QDateTime local = inZone(date);
    const QDate day = local.date();
    const QTime time = local.time();
    return {day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second()};
}

QDateTime UserCalendar::dateFromFields(const Fields &f, std::optional<int> preferredOffset) const
{
    qint64 second = f.second;
    qint64 minute = f.minute + floorDiv(second, 60);
    second -= floorDiv(second, 60) * 60;
    qint64 hour = f.hour + floorDiv(minute, 60);
    minute -= floorDiv(minute, 60) * 60;
    const qint64 dayCarry = floorDiv(hour, 24);
    hour -= dayCarry * 24;
    const qint64 monthIndex = qint64(f.month) - 1;
    const qint64 year = f.year + floorDiv(monthIndex, 12);
    const int month = int(monthIndex - floorDiv(monthIndex, 12) * 12) + 1;
    // The day is added last, onto the first of a month already in range, so day 0 is the last day
    // of the month before and day 32 of January is 1 February.
    const QDate day = QDate(int(year), month, 1).addDays(qint64(f.day) - 1 + dayCarry);
    if (!day.isValid())
        return {};

    // The wall time read as if it were UTC; a moment fits when the zone's offset there
    // turns it back into that wall time.
    const QTimeZone zone = timeZone();
    const qint64 wall = QDateTime(day, QTime(int(hour), int(minute), int(second)), Qt::UTC).toSecsSinceEpoch();
    auto offsetAt = [&](qint64 utcSeconds) {
        return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC));
    };
    // Offsets a day to either side catch the values before and after a clock change near the wall
    // time.
    const int before = offsetAt(wall - kSecondsPerDay);
    const int after = offsetAt(wall + kSecondsPerDay);
    QList<int> fitting;
    for (int offset : {before, after, offsetAt(wall)})
        if (!fitting.contains(offset) && offsetAt(wall - offset) == offset)
            fitting.append(offset);
    qint64 utc = 0;
    // With +1 h before and +2 h after a spring change, 02:30 fits neither offset; taking off the
    // earlier one gives 01:30 UTC, which reads as 03:30.
    if (fitting.isEmpty()) {
        // Skipped by the clock: read with the offset in force before the change.
        utc = wall - before;
    } else if (preferredOffset && fitting.contains(*preferredOffset)) {
        utc = wall - *preferredOffset;
    } else {
        // The first occurrence is the one with the larger offset.
        int largest = fitting.first();
        for (int offset : fitting)
            largest = std::max(largest, offset);
        utc = wall - largest;
    }
    return QDateTime::fromSecsSinceEpoch(utc, Qt::UTC).toTimeZone(zone);
}

QDateTime UserCalendar::startOfDay(QDate day) const
{
    return dateFromFields({day.year(), day.month(), day.day(), 0, 0, 0});
}

int UserCalendar::weekOfYear(QDate day) const
{
    const int first = firstDayOfWeek();
    const int minimumDays = minimumDaysInFirstWeek();
    auto weekStartOf = [first](QDate d) { return d.addDays(-((d.dayOfWeek() - first + 7) % 7)); };
    // A week belongs to the year that holds at least `minimumDays` of its days.
    auto firstWeekStart = [&](int year) {
        const QDate january1(year, 1, 1);
        const QDate start = weekStartOf(january1);
        // With Monday first and 1 January on a Friday, the week starts 4 days earlier and holds 7
        // - 4 = 3 days of the year; that is below 4, so week 1 starts a week later.
        return 7 - start.daysTo(january1) < minimumDays ? start.addDays(7) : start;
    };
    const QDate start = weekStartOf(day);
    int year = day.year();
    // The last days of December can lie in week 1 of the next year, and the first of January in
    // the last week of the year before.
    if (day >= firstWeekStart(year + 1))
        ++year;
    else if (day < firstWeekStart(year))
        --year;
    return int(firstWeekStart(year).daysTo(start) / 7) + 1;
}

const UserCalendar &currentCalendar()
{
    static const UserCalendar calendar;
    return calendar;
}
