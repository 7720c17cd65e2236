#pragma once

#include "store/helpers/UserCalendar.h"

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QString>

struct DataDetectorMatch
{
    enum class Kind {
        Date,
        Link,
        EmailAddress,
        PhoneNumber,
    };
    Kind kind = Kind::Date;
    qsizetype start = 0;
    qsizetype length = 0;
    QDateTime date; // for dates only
};

// Finds dates, links, e-mail addresses and international telephone numbers in a text, in
// the order they stand, without overlaps. Dates in common German, English and ISO forms:
// "31.12.2023", "31.12.23", "2023-12-31", "12/31/2023" (month first unless that cannot be),
// "31 December 2023", "31. Dezember 2023", "Dec 31, 2023", each optionally followed by a
// time ("14:30", "2:30 pm", "14:30 Uhr"). A date without a time is taken at noon, which
// keeps its calendar day under any time-zone shift. Two-digit years 00-69 are 20xx.
class DataDetector
{
public:
    explicit DataDetector(const UserCalendar &calendar = currentCalendar());

    QList<DataDetectorMatch> matches(const QString &text) const;

private:
    void addDates(const QString &text, QList<DataDetectorMatch> &found) const;
    void addOthers(const QString &text, QList<DataDetectorMatch> &found) const;
    qsizetype readTime(const QString &text, qsizetype from, QTime &time) const;

    UserCalendar m_calendar;
    QRegularExpression m_iso;
    QRegularExpression m_dotted;
    QRegularExpression m_slashed;
    QRegularExpression m_dayMonthName;
    QRegularExpression m_monthNameDay;
    QRegularExpression m_time;
    QRegularExpression m_link;
    QRegularExpression m_email;
    QRegularExpression m_phone;
};
