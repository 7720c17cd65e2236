#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// A date formatter: a date style and a time style in a locale, or an explicit pattern, read in
// a time zone. A plain value, so each one asked for is its own object, and changing one never
// changes another.
//
// Patterns are Qt's (QLocale::toString). Short and long styles are the locale's own formats.
// Qt has no medium style; it is the locale's long date without the weekday and with the
// month's short name ("January 15, 2024" → "Jan 15, 2024").
class DateFormatter
{
public:
    enum class Style { None, Short, Medium, Long };

    // The current locale and the system's time zone.
    explicit DateFormatter(Style dateStyle = Style::None, Style timeStyle = Style::None);

    Style dateStyle() const { return m_dateStyle; }
    void setDateStyle(Style style) { m_dateStyle = style; }
    Style timeStyle() const { return m_timeStyle; }
    void setTimeStyle(Style style) { m_timeStyle = style; }
    QLocale locale() const { return m_locale; }
    void setLocale(const QLocale &locale) { m_locale = locale; }
    QTimeZone timeZone() const { return m_timeZone; }
    void setTimeZone(const QTimeZone &zone) { m_timeZone = zone; }

    // The explicit pattern when one is set, else the pattern the styles give.
    QString dateFormat() const;
    // An explicit pattern; it takes the place of the styles. Empty goes back to the styles.
    void setDateFormat(const QString &pattern) { m_pattern = pattern; }

    // Empty for an invalid date.
    QString stringFromDate(const QDateTime &date) const;
    // The text read with dateFormat() as wall time in timeZone(); invalid when it does not fit.
    QDateTime dateFromString(const QString &text) const;

private:
    QString datePattern() const;
    QString timePattern() const;

    Style m_dateStyle;
    Style m_timeStyle;
    QLocale m_locale;
    QTimeZone m_timeZone;
    QString m_pattern;
};
