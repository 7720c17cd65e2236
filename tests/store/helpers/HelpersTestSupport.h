/*
 * Gives the helper tests short builders for dates and decimals, one shared Berlin calendar, and
 * printers that GoogleTest picks up for Qt types. The printers must stay in the namespace of those
 * types to be found.
 */
#pragma once

#include "store/helpers/DecimalNumber.h"
#include "store/helpers/UserCalendar.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <ostream>

// Readable failure messages for the Qt types the helper tests compare.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Milliseconds are included because some tests compare dates that differ only there.
inline void PrintTo(const QDateTime &date, std::ostream *out)
{
    *out << date.toString(Qt::ISODateWithMs).toStdString();
}

inline const UserCalendar &berlinCalendar()
{
    static const UserCalendar calendar(QTimeZone("Europe/Berlin"), Qt::Monday);
    return calendar;
}

inline QDateTime berlin(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), QTimeZone("Europe/Berlin"));
}

inline QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC);
}

// Text that is no number does not fail here; it yields NaN.
inline DecimalNumber dec(const char *text)
{
    return DecimalNumber::fromString(QString::fromLatin1(text));
}
