/*
 * Answers calendar questions by reading a moment in the calendar's time zone and then going one of
 * two ways. Shifts and minute marks change the calendar fields and build a new moment from them,
 * handing along the old UTC offset; boundaries of days, weeks, months and years work on a plain
 * QDate and ask the calendar where that day starts. Period ends are derived from the start of the
 * following period. Apart from the clock and one user default, results depend only on the
 * arguments.
 */
#include "store/helpers/DateHelpers.h"

#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QStringList>
#include <cmath>

namespace {
// Fixed in UTC so that the multiples counted from it are the same moments in every time zone.
const QDateTime &referenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return reference;
}

// When clocks go back, one hour of wall time occurs twice and the fields alone cannot tell which
// was meant. The offset of the original date carries that information to dateFromFields().
int offsetIn(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.inZone(date).offsetFromUtc();
}

// The date rebuilt from its own fields: without its fraction of a second.
QDateTime rebuilt(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.dateFromFields(calendar.fields(date), offsetIn(date, calendar));
}

// Works on a running month number, so any shift carries into the year. 31 January 2024 plus 1
// gives 2024 * 12 + 0 + 1 = 24289, which is year 2024, month 2; day 31 is then cut to 29.
UserCalendar::Fields withMonthsAdded(UserCalendar::Fields fields, qint64 months)
{
    const qint64 index = qint64(fields.year) * 12 + (fields.month - 1) + months;
    // Rounds down, where plain division would round towards zero: index -1 must be December of
    // year -1, not a month of year 0.
    fields.year = int(index >= 0 ? index / 12 : -((-index + 11) / 12));
    fields.month = int(index - qint64(fields.year) * 12) + 1;
    fields.day = std::min(fields.day, QDate(fields.year, fields.month, 1).daysInMonth());
    return fields;
}

// Calendar days added with the wall time kept; the fraction of a second stays too.
QDateTime withDaysAdded(const QDateTime &date, qint64 days, const UserCalendar &calendar)
{
    UserCalendar::Fields fields = calendar.fields(date);
    // QDate carries over month and year ends, so the fields put together next name a real day.
    const QDate day = QDate(fields.year, fields.month, fields.day).addDays(days);
    fields = {day.year(), day.month(), day.day(), fields.hour, fields.minute, fields.second};
    // Fields stop at whole seconds, so the milliseconds are set aside and added after rebuilding.
    const int fraction = calendar.inZone(date).time().msec();
    return calendar.dateFromFields(fields, offsetIn(date, calendar)).addMSecs(fraction);
}

// The zone decides the day: 23:30 UTC on 31 December is already 1 January in Berlin.
QDate localDay(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.inZone(date).date();
}

// The last whole second before the next day starts, so that the whole day lies before it
// even when the clock turns back at midnight.
QDateTime lastSecondBefore(QDate nextDay, const UserCalendar &calendar)
{
    return calendar.startOfDay(nextDay).addSecs(-1);
}

// `minute` may be 60; minuteEnd() and next5minutes() pass that to reach the next hour.
QDateTime withFields(const QDateTime &date, const UserCalendar &calendar, int minute, int second)
{
    UserCalendar::Fields fields = calendar.fields(date);
    fields.minute = minute;
    fields.second = second;
    return calendar.dateFromFields(fields, offsetIn(date, calendar));
}

// Keeps zero, negative, infinite and NaN intervals out of the divisions; the rounding functions
// then return the date unchanged.
bool isUsableInterval(double interval)
{
    return std::isfinite(interval) && interval > 0;
}
} // namespace

QDateTime dayStart(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.startOfDay(localDay(date, calendar));
}

// Goes through the next calendar day instead of adding 24 hours, since a day with a clock change
// has 23 or 25.
QDateTime dayEnd(const QDateTime &date, const UserCalendar &calendar)
{
    return lastSecondBefore(localDay(date, calendar).addDays(1), calendar);
}

// Compares moments, so two dates in different time zones are ordered correctly.
bool dateIsEarlierThan(const QDateTime &date, const QDateTime &other)
{
    return date < other;
}

QDateTime dateWithYear(int year, int month, const UserCalendar &calendar)
{
    return calendar.dateFromFields({year, month, 1, 0, 0, 0});
}

QDateTime dateWithYear(int year, int month, int day, int hour, int minute, int second, const UserCalendar &calendar)
{
    return calendar.dateFromFields({year, month, day, hour, minute, second});
}

// 29 February 2024 plus 1 year is cut to 28 February 2025.
QDateTime dateByAddingYears(const QDateTime &date, int years, const UserCalendar &calendar)
{
    const QDateTime moved =
        calendar.dateFromFields(withMonthsAdded(calendar.fields(date), qint64(years) * 12), offsetIn(date, calendar));
    // From midnight this second changes the day: 1 March 2024 00:00:00 plus 2 years is 28 February
    // 2026 23:59:59.
    return years >= 2 ? moved.addSecs(-1) : moved;
}

// Not the same as adding a negative number: dateByAddingYears() with -2 keeps the second that this
// function takes off for 2.
QDateTime dateBySubtractingYears(const QDateTime &date, int years, const UserCalendar &calendar)
{
    const QDateTime moved =
        calendar.dateFromFields(withMonthsAdded(calendar.fields(date), -qint64(years) * 12), offsetIn(date, calendar));
    return years >= 2 ? moved.addSecs(-1) : moved;
}

// Steps do not add up after a clamp: 31 January 2024 plus 1 and again 1 month is 29 March, plus 2
// at once is 31 March.
QDateTime dateByAddingMonths(const QDateTime &date, int months, const UserCalendar &calendar)
{
    return calendar.dateFromFields(withMonthsAdded(calendar.fields(date), months), offsetIn(date, calendar));
}

QDateTime dateByAddingDays(const QDateTime &date, int days, const UserCalendar &calendar)
{
    // rebuilt() comes first to drop the milliseconds, which withDaysAdded() would preserve.
    return withDaysAdded(rebuilt(date, calendar), days, calendar);
}

// Adds elapsed time: 86400 seconds across a clock change land on another wall time, unlike
// dateByAddingDays() with 1.
QDateTime dateByAddingSeconds(const QDateTime &date, qint64 seconds, const UserCalendar &calendar)
{
    return rebuilt(date, calendar).addSecs(seconds);
}

int daysSinceDate(const QDateTime &date, const QDateTime &other, const UserCalendar &calendar)
{
    const QDateTime to = calendar.inZone(date);
    const QDateTime from = calendar.inZone(other);
    // Counts midnights crossed. Monday 18:00 to Wednesday 09:00 gives 2, corrected to 1 below
    // because 09:00 is before 18:00; the opposite direction gives -2, corrected to -1.
    qint64 days = from.date().daysTo(to.date());
    // A day counts only once its wall time has come round again.
    if (days > 0 && to.time() < from.time())
        --days;
    else if (days < 0 && to.time() > from.time())
        ++days;
    return int(days);
}

QDateTime dayLightFixedDate(const QDateTime &date, const QDateTime &other, const UserCalendar &calendar)
{
    const QTimeZone zone = calendar.timeZone();
    // With `date` in winter and `other` in summer the difference is typically +3600, so `other`
    // moves an hour later. Within the same season it is 0.
    return calendar.inZone(other).addSecs(zone.daylightTimeOffset(other) - zone.daylightTimeOffset(date));
}

QDateTime roundToInterval(const QDateTime &date, double interval)
{
    if (!isUsableInterval(interval))
        return date;
    const double count = double(referenceDate().msecsTo(date)) / 1000.0;
    // With an interval of 300, 449 seconds go to 300 and 450 to 600.
    const double target = std::round(count / interval) * interval;
    // The sum was done in UTC; no calendar is involved, so the result returns to the date's own
    // zone.
    return referenceDate().addMSecs(std::llround(target * 1000.0)).toTimeZone(date.timeZone());
}

QDateTime roundUpToInterval(const QDateTime &date, double interval)
{
    if (!isUsableInterval(interval))
        return date;
    const double count = double(referenceDate().msecsTo(date)) / 1000.0;
    // With an interval of 300, 301 seconds become 600 + 5 = 605, and an exact 300 becomes 305.
    // Because of that extra, rounding a result again moves it on, here to 905.
    const double target = std::ceil(count / interval) * interval + interval / 60.0;
    return referenceDate().addMSecs(std::llround(target * 1000.0)).toTimeZone(date.timeZone());
}

bool dateIsLaterThan(const QDateTime &date, const QDateTime &other)
{
    return date > other;
}

// Nothing lies between when `first` is later than `last`; the bounds are not swapped.
bool isBetweenDate(const QDateTime &date, const QDateTime &first, const QDateTime &last)
{
    return first <= date && date <= last;
}

bool isBetweenWholeDayDate(const QDateTime &date, const QDateTime &first, const QDateTime &last,
                           const UserCalendar &calendar)
{
    // Only the days of the two bounds matter, not their times.
    return dayStart(first, calendar) <= date && date <= dayEnd(last, calendar);
}

bool isToday(const QDateTime &date, const UserCalendar &calendar)
{
    // Two moments share a calendar day exactly when their days start at the same moment.
    return dayStart(date, calendar) == dayStart(Clock::now(), calendar);
}

bool isYesterday(const QDateTime &date, const UserCalendar &calendar)
{
    // One second before today's start is always in yesterday, however many hours that day had.
    return dayStart(date, calendar) == dayStart(dayStart(Clock::now(), calendar).addSecs(-1), calendar);
}

bool isOlderThanDays(const QDateTime &date, int days, const UserCalendar &calendar)
{
    // Calls withDaysAdded() directly, so the limit keeps the milliseconds of now.
    return date < withDaysAdded(Clock::now(), -qint64(days), calendar);
}

bool isOlderThanHours(const QDateTime &date, int hours)
{
    // Hours are elapsed time, so 24 of them can differ from one day in isOlderThanDays(). Widening
    // first prevents an int overflow above 596,523 hours.
    return date < Clock::now().addSecs(-qint64(hours) * 3600);
}

int secondOfMinute(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.fields(date).second;
}

int minuteOfHour(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.fields(date).minute;
}

int hourOfDay(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.fields(date).hour;
}

int dayOfMonth(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.fields(date).day;
}

int monthOfYear(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.fields(date).month;
}

int yearOfCommonEra(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.fields(date).year;
}

int dayOfWeek(const QDateTime &date, const UserCalendar &calendar)
{
    // Qt counts Monday 1 to Sunday 7. The remainder makes Sunday 0, and adding 1 gives Sunday 1,
    // Monday 2 and Saturday 7.
    return localDay(date, calendar).dayOfWeek() % 7 + 1;
}

int weekOfYear(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.weekOfYear(localDay(date, calendar));
}

int yearFromDate(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.fields(date).year;
}

int monthFromDate(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.fields(date).month;
}

int dayFromDate(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.fields(date).day;
}

// Independent of any time zone, and the fraction of a second is kept.
qint64 milliseconds(const QDateTime &date)
{
    return date.toMSecsSinceEpoch();
}

int weekStartDay(const UserCalendar &calendar)
{
    static const QStringList names{
        QStringLiteral("sunday"),   QStringLiteral("monday"), QStringLiteral("tuesday"),  QStringLiteral("wednesday"),
        QStringLiteral("thursday"), QStringLiteral("friday"), QStringLiteral("saturday"),
    };
    const QString key = QStringLiteral("weekStart");
    // -1 stands for both a missing default and an unknown name. The comparison is case-sensitive,
    // so "Monday" falls back to the calendar.
    const qsizetype position = UserDefaults::contains(key) ? names.indexOf(UserDefaults::stringForKey(key)) : -1;
    return position >= 0 ? int(position) + 1 : calendar.firstWeekday();
}

QDateTime hourStart(const QDateTime &date, const UserCalendar &calendar)
{
    return withFields(date, calendar, 0, 0);
}

QDateTime minuteStart(const QDateTime &date, const UserCalendar &calendar)
{
    return withFields(date, calendar, minuteOfHour(date, calendar), 0);
}

QDateTime minuteEnd(const QDateTime &date, const UserCalendar &calendar)
{
    const UserCalendar::Fields fields = calendar.fields(date);
    // 10:59:30 asks for minute 60 and becomes 11:00:00. Only the whole second is tested, so
    // 10:59:00.500 becomes 10:59:00.
    return withFields(date, calendar, fields.second > 0 ? fields.minute + 1 : fields.minute, 0);
}

QDateTime last5minutes(const QDateTime &date, const UserCalendar &calendar)
{
    const int minute = minuteOfHour(date, calendar);
    // 14:33 goes back by 33 % 5 = 3 minutes to 14:30.
    return withFields(date, calendar, minute - minute % 5, 0);
}

// 14:33 gives (6 + 1) * 5 = 35. Seconds play no part in the choice: 14:35:40 gives 14:35:00.
QDateTime next5minutes(const QDateTime &date, const UserCalendar &calendar)
{
    const int minute = minuteOfHour(date, calendar);
    // Minute 60 carries into the hour, hour 24 into the day, and so on.
    return withFields(date, calendar, minute % 5 == 0 ? minute : (minute / 5 + 1) * 5, 0);
}

QDateTime yesterdayStart(const QDateTime &date, const UserCalendar &calendar)
{
    // The previous calendar day, not 24 hours back: the day after a clock change is 23 or
    // 25 hours from the start of the one before.
    return calendar.startOfDay(localDay(date, calendar).addDays(-1));
}

QDateTime weekStart(const QDateTime &date, const UserCalendar &calendar)
{
    const QDate day = localDay(date, calendar);
    // Steps back to the week's first day, with Monday as 1: for a Wednesday (3) and weeks starting
    // on Sunday (7) that is (3 - 7 + 7) % 7 = 3 days. Adding 7 avoids a negative remainder, which
    // would step forward. The first day comes from the calendar, not from weekStartDay().
    return calendar.startOfDay(day.addDays(-((day.dayOfWeek() - calendar.firstDayOfWeek() + 7) % 7)));
}

QDateTime weekEnd(const QDateTime &date, const UserCalendar &calendar)
{
    return lastSecondBefore(localDay(weekStart(date, calendar), calendar).addDays(7), calendar);
}

QDateTime monthStart(const QDateTime &date, const UserCalendar &calendar)
{
    const QDate day = localDay(date, calendar);
    return calendar.startOfDay(QDate(day.year(), day.month(), 1));
}

QDateTime monthEnd(const QDateTime &date, const UserCalendar &calendar)
{
    const QDate day = localDay(date, calendar);
    // Starting from day 1, adding a month never clamps, and December passes into January of the
    // next year.
    return lastSecondBefore(QDate(day.year(), day.month(), 1).addMonths(1), calendar);
}

QDateTime yearStart(const QDateTime &date, const UserCalendar &calendar)
{
    return calendar.startOfDay(QDate(localDay(date, calendar).year(), 1, 1));
}

QDateTime yearEnd(const QDateTime &date, const UserCalendar &calendar)
{
    return lastSecondBefore(QDate(localDay(date, calendar).year() + 1, 1, 1), calendar);
}
