/*
 * Pins down calendar arithmetic, day and period boundaries, field reading and date building,
 * mostly against a Berlin calendar whose clock changes make days of 23 and 25 hours. Parameterised
 * cases pair an input with the exact moment expected, often written in UTC where a local time
 * would be ambiguous. Tests that depend on the present install a fixed clock first, and those that
 * touch the stored week start or the default locale clean up after themselves, because both are
 * shared by the whole process.
 */
#include "store/helpers/DateHelpers.h"

#include "HelpersTestSupport.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace {
const UserCalendar &cal()
{
    return berlinCalendar();
}

// The counterpart to cal() for rules that depend on the first weekday. The calendar is built on
// the first call and lives until the program ends, so the reference stays valid.
const UserCalendar &sundayCalendar()
{
    static const UserCalendar calendar(QTimeZone("America/New_York"), Qt::Sunday);
    return calendar;
}

// Counts from the start of 2001 in UTC, the zero point of the interval rounding tests. Negative
// seconds give earlier dates, and anything finer than a millisecond is cut off by the cast.
QDateTime reference(double seconds)
{
    return utc(2001, 1, 1).addMSecs(qint64(seconds * 1000));
}

// One date with the first and last second of its local day. lengthSeconds is the full length of
// the day, one more than the distance from start to end.
struct DayCase
{
    const char *name;
    QDateTime date;
    QDateTime start;
    QDateTime end;
    qint64 lengthSeconds;
    // GoogleTest finds this through the argument's type and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const DayCase &c, std::ostream *out) { *out << c.name; }
};
} // namespace

class DayBoundaries : public ::testing::TestWithParam<DayCase>
{};

// A day ends on its last whole second, not at the next midnight. An ordinary day of 86400 seconds
// therefore spans 86399 seconds between start and end, hence the minus one.
TEST_P(DayBoundaries, SpanTheLocalCalendarDay)
{
    const DayCase &c = GetParam();
    EXPECT_EQ(dayStart(c.date, cal()), c.start);
    EXPECT_EQ(dayEnd(c.date, cal()), c.end);
    EXPECT_EQ(dayStart(c.date, cal()).msecsTo(dayEnd(c.date, cal())), (c.lengthSeconds - 1) * 1000);
    EXPECT_EQ(dayStart(c.date, cal()).time().msec(), 0);
}

// On 2024-03-31 Berlin starts the day at UTC+1 and ends it at UTC+2, so it runs from 23:00 to
// 21:59:59 UTC, 23 hours. On 2024-10-27 the offsets swap and the day lasts 25 hours. Code that
// added 86400 seconds to the start would miss both ends.
INSTANTIATE_TEST_SUITE_P(Cases, DayBoundaries,
                         ::testing::Values(DayCase{"FractionDropped", berlin(2024, 5, 14, 14, 35, 12, 750),
                                                   berlin(2024, 5, 14), berlin(2024, 5, 14, 23, 59, 59), 86400},
                                           DayCase{"ClockGoesForward", berlin(2024, 3, 31, 12), utc(2024, 3, 30, 23),
                                                   utc(2024, 3, 31, 21, 59, 59), 23 * 3600},
                                           DayCase{"ClockGoesBack", berlin(2024, 10, 27, 12), utc(2024, 10, 26, 22),
                                                   utc(2024, 10, 27, 22, 59, 59), 25 * 3600},
                                           DayCase{"LeapDay", berlin(2024, 2, 29, 0, 0, 0), berlin(2024, 2, 29),
                                                   berlin(2024, 2, 29, 23, 59, 59), 86400},
                                           DayCase{"UtcInputReadLocally", utc(2024, 5, 14, 23, 30), berlin(2024, 5, 15),
                                                   berlin(2024, 5, 15, 23, 59, 59), 86400}),
                         [](const ::testing::TestParamInfo<DayCase> &info) { return std::string(info.param.name); });

TEST(DateHelpersDays, DayStartsLateWhenTheClockSkipsMidnight)
{
    const QTimeZone santiago("America/Santiago");
    if (!santiago.isValid())
        GTEST_SKIP() << "no tz data for America/Santiago";
    const UserCalendar chile(santiago, Qt::Monday);
    // On 2023-09-03 clocks went from 00:00 straight to 01:00.
    const QDateTime noon(QDate(2023, 9, 3), QTime(12, 0), santiago);
    ASSERT_TRUE(dayStart(noon, chile).isValid());
    EXPECT_EQ(dayStart(noon, chile), QDateTime(QDate(2023, 9, 3), QTime(1, 0), santiago));
    // One second before 01:00 is 23:59:59 on the previous day, which must be that day's own end.
    // The skipped hour belongs to neither day.
    EXPECT_EQ(dayEnd(dayStart(noon, chile).addSecs(-1), chile), dayStart(noon, chile).addSecs(-1));
}

TEST(DateHelpersCompare, EqualDatesAreNeitherEarlierNorLater)
{
    const QDateTime a = berlin(2024, 1, 1, 10);
    EXPECT_FALSE(dateIsEarlierThan(a, a));
    EXPECT_FALSE(dateIsLaterThan(a, a));
    EXPECT_TRUE(dateIsEarlierThan(a, a.addMSecs(1)));
    EXPECT_TRUE(dateIsLaterThan(a.addMSecs(1), a));
    // The same moment written in another zone is equal.
    EXPECT_FALSE(dateIsEarlierThan(a, a.toUTC()));
    // Both limits are inclusive, so a range made of a single moment contains that moment.
    EXPECT_TRUE(isBetweenDate(a, a, a));
}

// The range runs from the first to the last whole second of the days given. 23:59:59 is inside,
// but half a second later is already outside although it is still the same calendar day.
TEST(DateHelpersCompare, WholeDaysIncludeTheLastWholeSecondOnly)
{
    const QDateTime day = berlin(2024, 6, 3, 9);
    EXPECT_TRUE(isBetweenWholeDayDate(berlin(2024, 6, 3, 0, 0, 0), day, day, cal()));
    EXPECT_TRUE(isBetweenWholeDayDate(berlin(2024, 6, 3, 23, 59, 59), day, day, cal()));
    EXPECT_FALSE(isBetweenWholeDayDate(berlin(2024, 6, 3, 23, 59, 59, 500), day, day, cal()));
    EXPECT_FALSE(isBetweenWholeDayDate(berlin(2024, 6, 2, 23, 59, 59, 999), day, day, cal()));
}

namespace {
// A date, a signed amount and the function to apply. The function pointer lets years, months and
// days share one test body.
struct ArithmeticCase
{
    const char *name;
    QDateTime (*operation)(const QDateTime &, int, const UserCalendar &);
    QDateTime date;
    int amount;
    QDateTime expected;
    friend void PrintTo(const ArithmeticCase &c, std::ostream *out) { *out << c.name; }
};
} // namespace

class CalendarArithmetic : public ::testing::TestWithParam<ArithmeticCase>
{};

TEST_P(CalendarArithmetic, MovesByCalendarUnits)
{
    EXPECT_EQ(GetParam().operation(GetParam().date, GetParam().amount, cal()), GetParam().expected);
}

// Years and months clamp to the last valid day: January 31 plus one month is February 29 in 2024
// and February 28 in 2023. Adding one year drops the milliseconds and keeps the time, but the
// cases for two and ten years expect a result one second earlier, so 12:00 becomes 11:59:59. Days
// keep the wall time, and 02:30 on the day the clock skips that hour becomes 03:30.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarArithmetic,
    ::testing::Values(
        ArithmeticCase{"OneYear", &dateByAddingYears, berlin(2020, 3, 10, 12, 0, 0, 400), 1, berlin(2021, 3, 10, 12)},
        ArithmeticCase{"TenYearsEndOneSecondEarly", &dateByAddingYears, berlin(2020, 3, 10, 12), 10,
                       berlin(2030, 3, 10, 11, 59, 59)},
        ArithmeticCase{"LeapDayPlusYearClamps", &dateByAddingYears, berlin(2020, 2, 29, 8), 1, berlin(2021, 2, 28, 8)},
        ArithmeticCase{"SubtractTwoYears", &dateBySubtractingYears, berlin(2024, 7, 1), 2,
                       berlin(2022, 6, 30, 23, 59, 59)},
        ArithmeticCase{"SubtractOneYear", &dateBySubtractingYears, berlin(2024, 7, 1), 1, berlin(2023, 7, 1)},
        ArithmeticCase{"MonthEndClampsInLeapYear", &dateByAddingMonths, berlin(2024, 1, 31, 9), 1,
                       berlin(2024, 2, 29, 9)},
        ArithmeticCase{"MonthEndClamps", &dateByAddingMonths, berlin(2023, 1, 31, 9), 1, berlin(2023, 2, 28, 9)},
        ArithmeticCase{"MonthsCrossTheYear", &dateByAddingMonths, berlin(2023, 11, 15), 3, berlin(2024, 2, 15)},
        ArithmeticCase{"MonthsBack", &dateByAddingMonths, berlin(2024, 3, 31), -1, berlin(2024, 2, 29)},
        ArithmeticCase{"DayOverClockChangeKeepsWallTime", &dateByAddingDays, berlin(2024, 3, 30, 12), 1,
                       berlin(2024, 3, 31, 12)},
        ArithmeticCase{"DaysIntoTheSkippedHourMoveOn", &dateByAddingDays, berlin(2024, 3, 30, 2, 30), 1,
                       berlin(2024, 3, 31, 3, 30)}),
    [](const ::testing::TestParamInfo<ArithmeticCase> &info) { return std::string(info.param.name); });

// Days are counted by wall time, not in blocks of 86400 seconds. Noon on March 30 to noon on March
// 31 is only 23 hours in 2024 but counts as one day, while stopping at 11:59 gives zero. Swapping
// the arguments flips the sign.
TEST(DateHelpersArithmetic, SecondsAndDaysBetween)
{
    EXPECT_EQ(dateByAddingSeconds(berlin(2024, 1, 1, 23, 59, 59, 900), 1, cal()), berlin(2024, 1, 2));
    EXPECT_EQ(daysSinceDate(berlin(2024, 3, 31, 12), berlin(2024, 3, 30, 12), cal()), 1);
    EXPECT_EQ(daysSinceDate(berlin(2024, 3, 31, 11, 59), berlin(2024, 3, 30, 12), cal()), 0);
    EXPECT_EQ(daysSinceDate(berlin(2024, 3, 1), berlin(2024, 2, 1), cal()), 29);
    EXPECT_EQ(daysSinceDate(berlin(2024, 2, 1), berlin(2024, 3, 1), cal()), -29);
}

// The second date is moved by its own UTC offset minus that of the first. From winter (one hour)
// to summer (two hours) that is plus 3600 seconds, the other way round minus 3600, and nothing
// when both offsets agree.
TEST(DateHelpersArithmetic, DaylightFixMovesByTheOffsetDifference)
{
    const QDateTime winter = berlin(2024, 1, 10, 12);
    const QDateTime summer = berlin(2024, 7, 10, 12);
    EXPECT_EQ(dayLightFixedDate(winter, summer, cal()), summer.addSecs(3600));
    EXPECT_EQ(dayLightFixedDate(summer, winter, cal()), winter.addSecs(-3600));
    EXPECT_EQ(dayLightFixedDate(winter, winter.addDays(1), cal()), winter.addDays(1));
}

// Halves round away from zero: 90 / 60 is 1.5 and gives 120, while -90 gives -120. Rounding up
// lands one second past the next multiple at or above the value, so 61 gives 121, and 60, already
// a multiple, gives 61.
TEST(DateHelpersArithmetic, RoundsToIntervalsSinceTheReferenceDate)
{
    EXPECT_EQ(roundToInterval(reference(90), 60), reference(120));
    EXPECT_EQ(roundToInterval(reference(89.9), 60), reference(60));
    EXPECT_EQ(roundToInterval(reference(-90), 60), reference(-120));
    EXPECT_EQ(roundUpToInterval(reference(61), 60), reference(121));
    EXPECT_EQ(roundUpToInterval(reference(60), 60), reference(61));
    // No interval leaves the date as it is rather than making an invalid one.
    EXPECT_EQ(roundToInterval(reference(61), 0), reference(61));
    EXPECT_EQ(roundUpToInterval(reference(61), -5), reference(61));
}

namespace {
// Like ArithmeticCase but without an amount, since these functions take just the date and the
// calendar.
struct BoundaryCase
{
    const char *name;
    QDateTime (*operation)(const QDateTime &, const UserCalendar &);
    QDateTime date;
    QDateTime expected;
    friend void PrintTo(const BoundaryCase &c, std::ostream *out) { *out << c.name; }
};
} // namespace

class Boundaries : public ::testing::TestWithParam<BoundaryCase>
{};

TEST_P(Boundaries, RebuildFromFields)
{
    EXPECT_EQ(GetParam().operation(GetParam().date, cal()), GetParam().expected);
}

// next5minutes looks at the minute alone: 10:05:30 already sits on a mark and goes back to 10:05,
// while 10:07:30 goes on to 10:10. minuteEnd differs from the other ends: it moves 10:07:01 to
// 10:08:00 and leaves a full minute as it is, whereas week, month and year end at 23:59:59.
// Carries must pass through hour, day, month and year, as 23:56 on December 31 shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, Boundaries,
    ::testing::Values(
        BoundaryCase{"Next5OnAMarkStays", &next5minutes, berlin(2024, 5, 1, 10, 5, 30), berlin(2024, 5, 1, 10, 5)},
        BoundaryCase{"Next5", &next5minutes, berlin(2024, 5, 1, 10, 7, 30), berlin(2024, 5, 1, 10, 10)},
        BoundaryCase{"Next5CarriesIntoNextDay", &next5minutes, berlin(2024, 5, 1, 23, 58, 10), berlin(2024, 5, 2)},
        BoundaryCase{"Next5CarriesPastLeapDay", &next5minutes, berlin(2024, 2, 29, 23, 57), berlin(2024, 3, 1)},
        BoundaryCase{"Next5CarriesIntoNewYear", &next5minutes, berlin(2023, 12, 31, 23, 56), berlin(2024, 1, 1)},
        BoundaryCase{"Last5", &last5minutes, berlin(2024, 5, 1, 10, 9, 59, 999), berlin(2024, 5, 1, 10, 5)},
        BoundaryCase{"MinuteEndOnTheMinute", &minuteEnd, berlin(2024, 5, 1, 10, 7), berlin(2024, 5, 1, 10, 7)},
        BoundaryCase{"MinuteEnd", &minuteEnd, berlin(2024, 5, 1, 10, 7, 1), berlin(2024, 5, 1, 10, 8)},
        BoundaryCase{"MinuteStart", &minuteStart, berlin(2024, 5, 1, 10, 7, 42, 5), berlin(2024, 5, 1, 10, 7)},
        BoundaryCase{"HourStart", &hourStart, berlin(2024, 5, 1, 10, 7, 42), berlin(2024, 5, 1, 10)},
        // 02:45 after the clock went back stays in its own (second) hour.
        BoundaryCase{"HourStartInRepeatedHour", &hourStart, utc(2024, 10, 27, 1, 45), utc(2024, 10, 27, 1)},
        BoundaryCase{"HourStartInFirstRepeatedHour", &hourStart, utc(2024, 10, 27, 0, 45), utc(2024, 10, 27, 0)},
        BoundaryCase{"YesterdayStart", &yesterdayStart, berlin(2024, 5, 2, 9), berlin(2024, 5, 1)},
        BoundaryCase{"YesterdayStartAfterShortDay", &yesterdayStart, berlin(2024, 4, 1, 0, 30), berlin(2024, 3, 31)},
        BoundaryCase{"YesterdayStartAfterLongDay", &yesterdayStart, berlin(2024, 10, 28, 23, 30), berlin(2024, 10, 27)},
        BoundaryCase{"WeekStartMonday", &weekStart, berlin(2024, 5, 16, 15), berlin(2024, 5, 13)},
        BoundaryCase{"WeekStartOnSunday", &weekStart, berlin(2024, 5, 19, 23), berlin(2024, 5, 13)},
        BoundaryCase{"WeekEnd", &weekEnd, berlin(2024, 5, 16, 15), berlin(2024, 5, 19, 23, 59, 59)},
        BoundaryCase{"MonthStart", &monthStart, berlin(2024, 3, 31, 12), berlin(2024, 3, 1)},
        BoundaryCase{"MonthEndLeapFebruary", &monthEnd, berlin(2024, 2, 10, 12), berlin(2024, 2, 29, 23, 59, 59)},
        BoundaryCase{"MonthEndFebruary", &monthEnd, berlin(2023, 2, 10, 12), berlin(2023, 2, 28, 23, 59, 59)},
        BoundaryCase{"MonthEndCenturyNotLeap", &monthEnd, berlin(2100, 2, 1), berlin(2100, 2, 28, 23, 59, 59)},
        BoundaryCase{"MonthEnd400YearsLeap", &monthEnd, berlin(2000, 2, 1), berlin(2000, 2, 29, 23, 59, 59)},
        BoundaryCase{"MonthEndAfterClockChange", &monthEnd, berlin(2024, 10, 1), berlin(2024, 10, 31, 23, 59, 59)},
        BoundaryCase{"MonthEndDecember", &monthEnd, berlin(2024, 12, 31, 23, 59, 59, 999),
                     berlin(2024, 12, 31, 23, 59, 59)},
        BoundaryCase{"YearStart", &yearStart, berlin(2024, 7, 7, 7), berlin(2024, 1, 1)},
        BoundaryCase{"YearEnd", &yearEnd, berlin(2024, 7, 7, 7), berlin(2024, 12, 31, 23, 59, 59)}),
    [](const ::testing::TestParamInfo<BoundaryCase> &info) { return std::string(info.param.name); });

// Fields beyond their range roll over instead of failing. Month 13 is January 2025, and hour 24
// with minute 60 adds 25 hours to its first day, which gives 01:00 on January 2. A time inside the
// skipped hour moves forward by that hour.
TEST(DateHelpersBuild, FieldsCarryAndSkippedTimesMoveForward)
{
    EXPECT_EQ(dateWithYear(2024, 3, cal()), berlin(2024, 3, 1));
    EXPECT_EQ(dateWithYear(2024, 1, 32, 0, 0, 0, cal()), berlin(2024, 2, 1));
    EXPECT_EQ(dateWithYear(2024, 13, 1, 24, 60, 0, cal()), berlin(2025, 1, 2, 1));
    EXPECT_EQ(dateWithYear(2024, 3, 31, 2, 30, 0, cal()), berlin(2024, 3, 31, 3, 30));
    // A wall time that occurs twice is its first occurrence.
    EXPECT_EQ(dateWithYear(2024, 10, 27, 2, 30, 0, cal()), utc(2024, 10, 27, 0, 30));
}

// The UTC date is still May 18, so a function that forgot to convert to the calendar's zone would
// return the wrong day, hour and weekday.
TEST(DateHelpersFields, ReadInTheCalendarsZone)
{
    const QDateTime date = utc(2024, 5, 18, 22, 30, 15); // Sunday 00:30:15 in Berlin
    EXPECT_EQ(yearOfCommonEra(date, cal()), 2024);
    EXPECT_EQ(monthOfYear(date, cal()), 5);
    EXPECT_EQ(dayOfMonth(date, cal()), 19);
    EXPECT_EQ(hourOfDay(date, cal()), 0);
    EXPECT_EQ(minuteOfHour(date, cal()), 30);
    EXPECT_EQ(secondOfMinute(date, cal()), 15);
    // Weekdays count from Sunday as 1 to Saturday as 7, even though this calendar starts its weeks
    // on Monday.
    EXPECT_EQ(dayOfWeek(date, cal()), 1);
    EXPECT_EQ(dayOfWeek(berlin(2024, 5, 18), cal()), 7);
    EXPECT_EQ(yearFromDate(date, cal()), 2024);
    EXPECT_EQ(monthFromDate(date, cal()), 5);
    EXPECT_EQ(dayFromDate(date, cal()), 19);
    EXPECT_EQ(milliseconds(utc(1970, 1, 1, 0, 0, 1, 500)), 1500);
    EXPECT_EQ(milliseconds(utc(1969, 12, 31, 23, 59, 59)), -1000);
}

// Week numbers can belong to a neighbouring year. Sunday 2021-01-03 closes week 53 of 2020, and
// Monday 2024-12-30 opens week 1 of 2025, since five days of that week fall in January. In the New
// York calendar a single January day is enough, so the week from 2023-12-31 is already week 1.
TEST(DateHelpersFields, WeekOfYearFollowsTheWeekRules)
{
    // Monday first, four days make a week: ISO weeks.
    EXPECT_EQ(weekOfYear(berlin(2021, 1, 3), cal()), 53);
    EXPECT_EQ(weekOfYear(berlin(2021, 1, 4), cal()), 1);
    EXPECT_EQ(weekOfYear(berlin(2024, 12, 30), cal()), 1);
    // Sunday first, one day makes a week.
    EXPECT_EQ(weekOfYear(QDateTime(QDate(2023, 12, 31), QTime(12, 0), QTimeZone("America/New_York")), sundayCalendar()),
              1);
    EXPECT_EQ(weekOfYear(QDateTime(QDate(2024, 1, 7), QTime(12, 0), QTimeZone("America/New_York")), sundayCalendar()),
              2);
    EXPECT_EQ(weekStart(QDateTime(QDate(2024, 5, 16), QTime(12, 0), QTimeZone("America/New_York")), sundayCalendar()),
              QDateTime(QDate(2024, 5, 12), QTime(0, 0), QTimeZone("America/New_York")));
}

class WeekStartDayDefault : public ::testing::TestWithParam<std::pair<QVariant, int>>
{
protected:
    // The stored value outlives the test, so it is removed here to keep it from changing the week
    // start in later tests.
    void TearDown() override { UserDefaults::removeValue(QStringLiteral("weekStart")); }
};

TEST_P(WeekStartDayDefault, ReadsTheNamedDayOrTheCalendars)
{
    // An invalid QVariant stands for no stored setting at all, which is different from a stored
    // name that is not a weekday.
    if (GetParam().first.isValid())
        UserDefaults::setValue(QStringLiteral("weekStart"), GetParam().first);
    else
        UserDefaults::removeValue(QStringLiteral("weekStart"));
    EXPECT_EQ(weekStartDay(cal()), GetParam().second);
}

// Without a setting, or with an unknown name such as Funday, the calendar's own first day counts:
// Monday, number 2. Known names override it.
INSTANTIATE_TEST_SUITE_P(Cases, WeekStartDayDefault,
                         ::testing::Values(std::make_pair(QVariant(), 2),
                                           std::make_pair(QVariant(QStringLiteral("sunday")), 1),
                                           std::make_pair(QVariant(QStringLiteral("wednesday")), 4),
                                           std::make_pair(QVariant(QStringLiteral("saturday")), 7),
                                           std::make_pair(QVariant(QStringLiteral("Funday")), 2)));

// Replaces the process-wide clock for each test. TearDown must reset it before m_clock is
// destroyed, or the current clock would point at a dead object.
class DateHelpersNow : public ::testing::Test
{
protected:
    void SetUp() override { Clock::setCurrent(&m_clock); }
    void TearDown() override { Clock::setCurrent(nullptr); }

    // Monday 2024-04-01 00:30 in Berlin, the day after the clock went forward.
    TestClock m_clock{utc(2024, 3, 31, 22, 30)};
};

TEST_F(DateHelpersNow, TodayAndYesterdayAreCalendarDays)
{
    EXPECT_TRUE(isToday(berlin(2024, 4, 1), cal()));
    EXPECT_TRUE(isToday(berlin(2024, 4, 1, 23, 59, 59), cal()));
    EXPECT_FALSE(isToday(berlin(2024, 3, 31, 23, 59, 59), cal()));
    EXPECT_TRUE(isYesterday(berlin(2024, 3, 31), cal()));
    EXPECT_TRUE(isYesterday(berlin(2024, 3, 31, 23, 59), cal()));
    EXPECT_FALSE(isYesterday(berlin(2024, 3, 30, 23, 59), cal()));
    EXPECT_FALSE(isYesterday(berlin(2024, 4, 1), cal()));
}

// Both comparisons are strict, so a date exactly at the limit is not yet older. Days step back on
// the calendar, hours by elapsed time: 3600 seconds is not older than one hour, 3601 is.
TEST_F(DateHelpersNow, OlderThanCountsCalendarDaysAndHours)
{
    // One calendar day back is 2024-03-31 00:30, 23 hours ago.
    EXPECT_TRUE(isOlderThanDays(berlin(2024, 3, 31, 0, 29), 1, cal()));
    EXPECT_FALSE(isOlderThanDays(berlin(2024, 3, 31, 0, 30), 1, cal()));
    EXPECT_TRUE(isOlderThanHours(m_clock.currentDateTimeUtc().addSecs(-3601), 1));
    EXPECT_FALSE(isOlderThanHours(m_clock.currentDateTimeUtc().addSecs(-3600), 1));
}

// currentCalendar returns the same object each time, yet its week start must follow a later change
// of the default locale. The stored week start is removed first because it would take precedence
// over the locale, and the old locale is put back at the end for the tests that follow.
TEST(DateHelpersSharedCalendar, FollowsTheSystemZoneAndLocaleWhileRunning)
{
    const QLocale before;
    EXPECT_EQ(&currentCalendar(), &currentCalendar());
    EXPECT_EQ(currentCalendar().timeZone(), QTimeZone::systemTimeZone());
    UserDefaults::removeValue(QStringLiteral("weekStart"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(weekStartDay(), 2);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(weekStartDay(), 1);
    QLocale::setDefault(before);
}
