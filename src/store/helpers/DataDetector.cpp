/*
 * Scans a text once per pattern, gathers every candidate in one list and then settles overlaps in
 * a single sweep over the sorted list. Date candidates are checked against the calendar and may
 * grow by a time that directly follows them; links lose closing punctuation and short telephone
 * numbers are dropped before the sweep. The patterns are compiled in the constructor and only read
 * afterwards, so a detector keeps no state between texts.
 */
#include "store/helpers/DataDetector.h"

#include <QHash>
#include <algorithm>

namespace {
// The no-break space is listed because \s covers only ASCII white space unless
// UseUnicodeProperties is set.
const QString kSpace = QStringLiteral("[\\s\\x{00A0}]");
// Longer names first where one is the start of another.
const QString kMonth = QStringLiteral("(january|januar|jänner|jaenner|jan|february|februar|feb|march|märz|maerz|mär|"
                                      "mrz|mar|april|apr|may|mai|june|juni|jun|july|juli|jul|august|aug|september|"
                                      "sept|sep|october|oktober|okt|oct|november|nov|december|dezember|dez|dec)"
                                      "(?!\\p{L})");

QRegularExpression pattern(const QString &text)
{
    return QRegularExpression(text, QRegularExpression::CaseInsensitiveOption);
}

// Gives 1 to 12, or 0 for an unknown name. Every spelling in kMonth needs an entry here: with
// month 0 the date check in addDates() would silently discard the match.
int monthNumber(const QString &name)
{
    static const QHash<QString, int> months = [] {
        QHash<QString, int> table;
        const QList<QStringList> names{
            {"jan", "januar", "january", "jänner", "jaenner"},
            {"feb", "februar", "february"},
            {"mar", "mär", "mrz", "märz", "maerz", "march"},
            {"apr", "april"},
            {"mai", "may"},
            {"jun", "juni", "june"},
            {"jul", "juli", "july"},
            {"aug", "august"},
            {"sep", "sept", "september"},
            {"okt", "oct", "oktober", "october"},
            {"nov", "november"},
            {"dez", "dec", "dezember", "december"},
        };
        for (int i = 0; i < names.size(); ++i)
            for (const QString &n : names[i])
                table.insert(n, i + 1);
        return table;
    }();
    return months.value(name.toLower(), 0);
}

// The number of digits decides, not the value: "69" becomes 2069 and "70" becomes 1970, while four
// digits are taken as they stand.
int fullYear(const QString &digits)
{
    const int year = digits.toInt();
    if (digits.size() != 2)
        return year;
    return year < 70 ? 2000 + year : 1900 + year;
}
} // namespace

// The look-behinds and look-aheads stop a pattern from matching part of a longer number or word:
// "31.12.202" gives no date, not one in the year 20. kMonth brings a capture group of its own, so
// the groups are day, month, year in m_dayMonthName and month, day, year in m_monthNameDay;
// addDates() relies on these numbers. In m_phone a separator counts only if a digit or "("
// follows, so a number never ends in a blank or hyphen.
DataDetector::DataDetector(const UserCalendar &calendar)
    : m_calendar(calendar)
    , m_iso(pattern(QStringLiteral("(?<![0-9])([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})(?![0-9])")))
    , m_dotted(pattern(
          QStringLiteral("(?<![0-9.])([0-9]{1,2})\\.%1?([0-9]{1,2})\\.%1?([0-9]{4}|[0-9]{2})(?![0-9])").arg(kSpace)))
    , m_slashed(pattern(QStringLiteral("(?<![0-9/])([0-9]{1,2})/([0-9]{1,2})/([0-9]{4}|[0-9]{2})(?![0-9/])")))
    , m_dayMonthName(pattern(QStringLiteral("(?<![0-9])([0-9]{1,2})(?:\\.|st|nd|rd|th)?(?:%1|-)*(?:of%1+)?%2"
                                            "(?:\\.(?:%1|-)*|,?(?:%1|-)+)([0-9]{4})(?![0-9])")
                                 .arg(kSpace, kMonth)))
    , m_monthNameDay(pattern(QStringLiteral("(?<!\\p{L})%2\\.?%1*([0-9]{1,2})(?:st|nd|rd|th)?(?![0-9])(?:,%1*|%1+)"
                                            "([0-9]{4})(?![0-9])")
                                 .arg(kSpace, kMonth)))
    , m_time(pattern(QStringLiteral("(?:T|%1*,?%1*(?:(?:um|at)%1+)?)([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?"
                                    "(?:%1*(uhr|am|pm)(?!\\p{L}))?(?![0-9])")
                         .arg(kSpace)))
    , m_link(pattern(QStringLiteral("(?<![\\p{L}0-9@])(?:https?://|www\\.)[^\\s<>\"]+")))
    , m_email(pattern(QStringLiteral("(?<![\\p{L}0-9._%+-])[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*"
                                     "\\.[A-Za-z]{2,}(?![\\p{L}0-9])")))
    , m_phone(pattern(QStringLiteral("(?<![\\p{L}0-9+])\\+[0-9](?:[0-9]|[ ()/-](?=[0-9(]))+(?![0-9])")))
{}

// Positions and lengths count UTF-16 units of `text`, as QString does, so they can be used on it
// directly.
QList<DataDetectorMatch> DataDetector::matches(const QString &text) const
{
    QList<DataDetectorMatch> found;
    addDates(text, found);
    addOthers(text, found);
    std::stable_sort(found.begin(), found.end(), [](const DataDetectorMatch &a, const DataDetectorMatch &b) {
        // At equal starts the longer match comes first and therefore wins the sweep below. For
        // equal lengths too, the stable sort keeps the order of collection, dates before the
        // others.
        return a.start != b.start ? a.start < b.start : a.length > b.length;
    });
    QList<DataDetectorMatch> kept;
    qsizetype end = 0;
    for (const DataDetectorMatch &match : std::as_const(found)) {
        // Starts inside the match kept last. A date within a web address goes this way, because
        // the address began earlier.
        if (match.start < end)
            continue;
        kept.append(match);
        end = match.start + match.length;
    }
    return kept;
}

// Returns the length of the time found at `from`, including the blanks, comma or "um"/"at" before
// it, or 0. On 0 `time` is left untouched, which keeps the caller's default.
qsizetype DataDetector::readTime(const QString &text, qsizetype from, QTime &time) const
{
    // Anchored, so that only a time directly after the date counts and not one later in the text.
    const QRegularExpressionMatch match =
        m_time.match(text, from, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!match.hasMatch())
        return 0;
    int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    // Without seconds the group is empty and toInt() gives 0.
    const int second = match.captured(3).toInt();
    const QString half = match.captured(4).toLower();
    if (half == u"am" || half == u"pm") {
        // A 24-hour value with a half-day mark, such as "14:30 pm", rejects the whole time, not
        // just the mark.
        if (hour < 1 || hour > 12)
            return 0;
        // The remainder turns 12 into 0 first: 12 am is hour 0, 12 pm is 12 and 2 pm is 14.
        hour = hour % 12 + (half == u"pm" ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return 0;
    time = QTime(hour, minute, second);
    return match.capturedLength();
}

void DataDetector::addDates(const QString &text, QList<DataDetectorMatch> &found) const
{
    // Shared by all five date forms, which differ only in the order of their groups; it takes
    // year, month, day.
    auto add = [&](const QRegularExpressionMatch &match, int year, int month, int day) {
        // The patterns check digits only, so "31.02.2023" gets this far and is dropped here.
        if (!QDate::isValid(year, month, day))
            return;
        QTime time(12, 0);
        // Replaces noon if a time follows, and the match then covers date and time together.
        const qsizetype timeLength = readTime(text, match.capturedEnd(), time);
        DataDetectorMatch result;
        result.kind = DataDetectorMatch::Kind::Date;
        result.start = match.capturedStart();
        result.length = match.capturedLength() + timeLength;
        result.date = m_calendar.dateFromFields({year, month, day, time.hour(), time.minute(), time.second()});
        found.append(result);
    };
    for (auto it = m_iso.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        add(m, m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    }
    for (auto it = m_dotted.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        add(m, fullYear(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    }
    for (auto it = m_slashed.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int first = m.captured(1).toInt();
        const int second = m.captured(2).toInt();
        const int year = fullYear(m.captured(3));
        // "12/31/2023" is valid as month 12, day 31. "31/12/2023" has no month 31 and is read the
        // other way round; "5/6/2023" fits both ways and stays 6 May. If neither order fits, add()
        // rejects the second.
        if (QDate::isValid(year, first, second))
            add(m, year, first, second);
        else
            add(m, year, second, first);
    }
    for (auto it = m_dayMonthName.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        add(m, m.captured(3).toInt(), monthNumber(m.captured(2)), m.captured(1).toInt());
    }
    for (auto it = m_monthNameDay.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        add(m, m.captured(3).toInt(), monthNumber(m.captured(1)), m.captured(2).toInt());
    }
}

// Applies each pattern on its own, so results may overlap one another and the dates; matches()
// sorts that out.
void DataDetector::addOthers(const QString &text, QList<DataDetectorMatch> &found) const
{
    auto addAll = [&](const QRegularExpression &expression, DataDetectorMatch::Kind kind) {
        for (auto it = expression.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            qsizetype length = m.capturedLength();
            if (kind == DataDetectorMatch::Kind::Link) {
                // A sentence's closing punctuation is not part of the link.
                while (length > 0 && QStringLiteral(".,;:!?)'").contains(text[m.capturedStart() + length - 1]))
                    --length;
            }
            if (kind == DataDetectorMatch::Kind::PhoneNumber) {
                const QStringView digits = QStringView(text).mid(m.capturedStart(), length);
                // Separators do not count: "+49 30 12" has six digits and is skipped.
                if (std::count_if(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }) < 7)
                    continue;
            }
            found.append({kind, m.capturedStart(), length, QDateTime()});
        }
    };
    addAll(m_link, DataDetectorMatch::Kind::Link);
    addAll(m_email, DataDetectorMatch::Kind::EmailAddress);
    addAll(m_phone, DataDetectorMatch::Kind::PhoneNumber);
}
