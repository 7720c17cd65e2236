#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <optional>

// The Gregorian calendar in which dates are read: a time zone and week rules. The default
// one follows the system's time zone and the default locale at every use, so a change of
// either while the program runs shows at once; tests build one with a fixed zone.
class UserCalendar
{
public:
    struct Fields
    {
        int year = 1;
        int month = 1;
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
    };

    UserCalendar() = default;
    // Monday-first weeks use the ISO rule (4 days make a first week), others 1 day.
    UserCalendar(const QTimeZone &zone, Qt::DayOfWeek firstDayOfWeek);

    QTimeZone timeZone() const;
    Qt::DayOfWeek firstDayOfWeek() const;
    // 1 = Sunday … 7 = Saturday.
    int firstWeekday() const;
    int minimumDaysInFirstWeek() const;

    QDateTime inZone(const QDateTime &date) const { return date.toTimeZone(timeZone()); }
    Fields fields(const QDateTime &date) const;
    // Builds a date from fields. Out-of-range fields carry into the next larger one
    // (minute 60, day 32, month 13). A wall time that a clock change skips moves forward by
    // the gap; one that occurs twice takes `preferredOffset` when it fits, else the first.
    QDateTime dateFromFields(const Fields &fields, std::optional<int> preferredOffset = {}) const;
    // The first moment of a calendar day (later than 00:00 when the clock skips midnight).
    QDateTime startOfDay(QDate day) const;
    int weekOfYear(QDate day) const;

private:
    bool m_followsSystem = true;
    QTimeZone m_zone;
    Qt::DayOfWeek m_firstDayOfWeek = Qt::Monday;
};

// The shared calendar, made once on first use (safe from any thread).
const UserCalendar &currentCalendar();
