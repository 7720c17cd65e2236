/*
 * Turns dates into text and back with one pattern per formatter, either explicit or joined from
 * the locale's formats for the two styles. Both directions go through dateFormat(), which works
 * the pattern out on each call, so a changed locale or style takes effect at once.
 */
#include "store/DateFormatter.h"

#include <QRegularExpression>

namespace {
// The long date without the weekday and with short month names.
QString mediumPattern(const QLocale &locale)
{
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    // The first branch takes the separator after a weekday, the second the one before it: "dddd,
    // MMMM d, yyyy" becomes "MMMM d, yyyy", and "d MMMM yyyy, dddd" loses its tail.
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*|[,\\s]*d{4}"));
    pattern.remove(weekday);
    pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return pattern.trimmed();
}
} // namespace

DateFormatter::DateFormatter(Style dateStyle, Style timeStyle)
    : m_dateStyle(dateStyle), m_timeStyle(timeStyle), m_timeZone(QTimeZone::systemTimeZone())
{}

QString DateFormatter::datePattern() const
{
    switch (m_dateStyle) {
    case Style::None:
        return QString();
    case Style::Short:
        return m_locale.dateFormat(QLocale::ShortFormat);
    case Style::Medium:
        return mediumPattern(m_locale);
    case Style::Long:
        return m_locale.dateFormat(QLocale::LongFormat);
    }
    return QString();
}

QString DateFormatter::timePattern() const
{
    switch (m_timeStyle) {
    case Style::None:
        return QString();
    case Style::Short:
        return m_locale.timeFormat(QLocale::ShortFormat);
    case Style::Medium: {
        // With seconds, without the zone.
        static const QRegularExpression zone(QStringLiteral("\\s*t+"));
        return m_locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
    }
    case Style::Long:
        return m_locale.timeFormat(QLocale::LongFormat);
    }
    return QString();
}

QString DateFormatter::dateFormat() const
{
    if (!m_pattern.isEmpty())
        return m_pattern;
    const QString date = datePattern();
    const QString time = timePattern();
    // With one part empty there is nothing to separate, so no stray comma is added.
    if (date.isEmpty() || time.isEmpty())
        return date + time;
    return date + QStringLiteral(", ") + time;
}

QString DateFormatter::stringFromDate(const QDateTime &date) const
{
    if (!date.isValid())
        return QString();
    return m_locale.toString(date.toTimeZone(m_timeZone), dateFormat());
}

QDateTime DateFormatter::dateFromString(const QString &text) const
{
    QDateTime wall = m_locale.toDateTime(text, dateFormat());
    if (!wall.isValid())
        return QDateTime();
    // setTimeZone() keeps the clock reading and changes the instant; toTimeZone() would shift the
    // reading.
    wall.setTimeZone(m_timeZone);
    return wall;
}
