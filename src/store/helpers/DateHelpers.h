#pragma once

// Calendar arithmetic and the boundaries of days, weeks, months and years, read in the
// user's calendar and time zone. Each takes a date, leaves it unchanged and returns a new
// value; results are in the calendar's time zone. "Now" is Clock::now(). A rebuilt date
// (one made from changed calendar fields) has no fraction of a second.

#include "store/helpers/UserCalendar.h"

#include <QDateTime>

// The day's first moment, 00:00:00.
QDateTime dayStart(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
// The day's last whole second, 23:59:59; the fraction of that second lies after it.
QDateTime dayEnd(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
// Strictly earlier; equal dates give false.
bool dateIsEarlierThan(const QDateTime &date, const QDateTime &other);

// The first day of that month at 00:00:00.
QDateTime dateWithYear(int year, int month, const UserCalendar &calendar = currentCalendar());
QDateTime dateWithYear(int year, int month, int day, int hour, int minute, int second,
                       const UserCalendar &calendar = currentCalendar());

// Plus n years; from 2 years on one second earlier than that.
QDateTime dateByAddingYears(const QDateTime &date, int years, const UserCalendar &calendar = currentCalendar());
// Minus n years; from 2 years on one second earlier than that.
QDateTime dateBySubtractingYears(const QDateTime &date, int years, const UserCalendar &calendar = currentCalendar());
// Plus n months, clamped to the end of a shorter month.
QDateTime dateByAddingMonths(const QDateTime &date, int months, const UserCalendar &calendar = currentCalendar());
// Plus n calendar days, keeping the wall time.
QDateTime dateByAddingDays(const QDateTime &date, int days, const UserCalendar &calendar = currentCalendar());
QDateTime dateByAddingSeconds(const QDateTime &date, qint64 seconds, const UserCalendar &calendar = currentCalendar());
// Whole calendar days from `other` to `date`; negative when `other` is later.
int daysSinceDate(const QDateTime &date, const QDateTime &other, const UserCalendar &calendar = currentCalendar());
// `other` moved by its daylight-saving offset minus that of `date`.
QDateTime dayLightFixedDate(const QDateTime &date, const QDateTime &other,
                            const UserCalendar &calendar = currentCalendar());
// The nearest multiple of `interval` seconds since 2001-01-01 UTC, a half away from zero.
QDateTime roundToInterval(const QDateTime &date, double interval);
// The next multiple of `interval` (or the date itself when it is one), plus interval / 60 s.
QDateTime roundUpToInterval(const QDateTime &date, double interval);

bool dateIsLaterThan(const QDateTime &date, const QDateTime &other);
// first ≤ date ≤ last.
bool isBetweenDate(const QDateTime &date, const QDateTime &first, const QDateTime &last);
// From the start of `first`'s day to the end of `last`'s day.
bool isBetweenWholeDayDate(const QDateTime &date, const QDateTime &first, const QDateTime &last,
                           const UserCalendar &calendar = currentCalendar());
bool isToday(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
bool isYesterday(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
// Strictly earlier than now moved back by n calendar days.
bool isOlderThanDays(const QDateTime &date, int days, const UserCalendar &calendar = currentCalendar());
// Strictly earlier than now minus n hours.
bool isOlderThanHours(const QDateTime &date, int hours);

int secondOfMinute(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
int minuteOfHour(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
int hourOfDay(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
int dayOfMonth(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
int monthOfYear(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
int yearOfCommonEra(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
// 1 = Sunday … 7 = Saturday.
int dayOfWeek(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
// By the calendar's week rules.
int weekOfYear(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
int yearFromDate(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
int monthFromDate(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
int dayFromDate(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
// Milliseconds since 1970-01-01 UTC.
qint64 milliseconds(const QDateTime &date);
// The first day of the week, 1 (Sunday) to 7: the user default "weekStart" ("sunday" …
// "saturday") when it holds one of those names, else the calendar's.
int weekStartDay(const UserCalendar &calendar = currentCalendar());

QDateTime hourStart(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
QDateTime minuteStart(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
// The next whole minute, or the date's own minute when its second is 0.
QDateTime minuteEnd(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
QDateTime last5minutes(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
// The next five-minute mark, or the date's own minute when it is one.
QDateTime next5minutes(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
// The start of the previous calendar day.
QDateTime yesterdayStart(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
QDateTime weekStart(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
QDateTime weekEnd(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
QDateTime monthStart(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
QDateTime monthEnd(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
QDateTime yearStart(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
QDateTime yearEnd(const QDateTime &date, const UserCalendar &calendar = currentCalendar());
