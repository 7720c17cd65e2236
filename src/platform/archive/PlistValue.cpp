/*
 * Keeps sets of integers as merged ranges, and holds property list values in a tagged object whose
 * type decides which of its fields counts. The typed readers check that tag and answer a fallback
 * or an empty result on a mismatch, so lookups can be chained without testing each step.
 * Containers sit behind shared pointers and data may borrow foreign memory, so copies of a value
 * share storage. The binary searches in the set rely on addRange keeping the ranges sorted and
 * apart.
 */
#include "platform/archive/PlistValue.h"

#include "platform/archive/PlistDate.h"

#include <algorithm>
#include <cmath>
#include <limits>

IndexSet IndexSet::fromIndexes(const QList<quint64> &indexes)
{
    IndexSet set;
    for (quint64 index : indexes)
        set.addIndex(index);
    return set;
}

void IndexSet::addIndex(quint64 index)
{
    addRange(index, 1);
}

void IndexSet::addRange(quint64 location, quint64 length)
{
    if (length == 0)
        return;
    quint64 end = location + length;
    if (end < location)
        end = std::numeric_limits<quint64>::max();
    // Merge every range that touches [location, end) into one.
    auto first = std::lower_bound(m_ranges.begin(), m_ranges.end(), location,
                                  [](const Range &r, quint64 loc) { return r.location + r.length < loc; });
    auto last = first;
    // The <= also joins ranges that merely touch: with 2..4 stored as {2, 3}, adding 5 gives an
    // end of 6, and the two become {2, 4}.
    while (last != m_ranges.end() && last->location <= end) {
        location = std::min(location, last->location);
        end = std::max(end, last->location + last->length);
        ++last;
    }
    // erase answers the position after the removed ranges, which is where the merged one belongs,
    // so the list stays sorted.
    first = m_ranges.erase(first, last);
    m_ranges.insert(first, Range{location, end - location});
}

bool IndexSet::contains(quint64 index) const
{
    auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), index,
                               [](quint64 i, const Range &r) { return i < r.location; });
    if (it == m_ranges.begin())
        return false;
    // Ranges do not overlap, so only the last one that starts at or before the index can hold it.
    --it;
    // The subtraction cannot wrap, because location <= index here. For {4, 3}, index 6 gives 2 < 3
    // and is inside, while 7 gives 3 and is outside.
    return index - it->location < it->length;
}

quint64 IndexSet::count() const
{
    quint64 total = 0;
    for (const Range &r : m_ranges)
        total += r.length;
    return total;
}

// Expands the ranges into single numbers, so memory grows with count() and not with the number of
// ranges.
QList<quint64> IndexSet::indexes() const
{
    QList<quint64> result;
    for (const Range &r : m_ranges)
        for (quint64 i = 0; i < r.length; ++i)
            result.append(r.location + i);
    return result;
}

PlistValue PlistValue::null()
{
    PlistValue v;
    v.m_type = Type::Null;
    return v;
}

PlistValue PlistValue::singleReal(float number)
{
    PlistValue v(static_cast<double>(number));
    // Widening a float to double loses nothing; the flag only records the original width, and
    // equality ignores it.
    v.m_single = true;
    return v;
}

PlistValue PlistValue::dataView(const char *bytes, qsizetype size, std::shared_ptr<const void> owner)
{
    PlistValue v;
    v.m_type = Type::Data;
    // fromRawData borrows the bytes, so the owner is stored beside them; a copy of the value
    // copies both and keeps the memory alive.
    v.m_data = QByteArray::fromRawData(bytes, size);
    v.m_dataOwner = std::move(owner);
    return v;
}

QString PlistValue::toString(const QString &fallback) const
{
    return m_type == Type::String ? m_string : fallback;
}

qint64 PlistValue::toInteger(qint64 fallback) const
{
    switch (m_type) {
    case Type::Integer:
    case Type::Bool:
        return m_integer;
    case Type::Real:
        if (m_real != m_real)
            return fallback;
        // The limit is 2^63, the first double too large for qint64. Converting such a number is
        // undefined behaviour, so both ends are clamped instead.
        if (m_real >= 9.2233720368547758e18)
            return std::numeric_limits<qint64>::max();
        if (m_real <= -9.2233720368547758e18)
            return std::numeric_limits<qint64>::min();
        return qint64(m_real);
    default:
        return fallback;
    }
}

double PlistValue::toReal(double fallback) const
{
    switch (m_type) {
    case Type::Integer:
    case Type::Bool:
        return double(m_integer);
    case Type::Real:
        return m_real;
    default:
        return fallback;
    }
}

bool PlistValue::toBool(bool fallback) const
{
    switch (m_type) {
    case Type::Integer:
    case Type::Bool:
        return m_integer != 0;
    case Type::Real:
        return m_real != 0.0;
    default:
        return fallback;
    }
}

PlistValue::PlistValue(const QDateTime &date) : m_type(Type::Date), m_date(date.toUTC())
{
    // An invalid date keeps the Date type but has NaN as its seconds.
    m_real = date.isValid() ? PlistDate::toSeconds(date) : std::nan("");
}

PlistValue PlistValue::dateFromSeconds(double seconds)
{
    PlistValue value;
    if (!PlistDate::fromSeconds(seconds, value.m_date))
        return value;
    value.m_type = Type::Date;
    // Stored as given and not derived from m_date, whose milliseconds would lose the finer
    // fraction.
    value.m_real = seconds;
    return value;
}

double PlistValue::dateSeconds() const
{
    return m_type == Type::Date ? m_real : std::nan("");
}

QDateTime PlistValue::toDate() const
{
    return m_type == Type::Date ? m_date : QDateTime();
}

QByteArray PlistValue::data() const
{
    return m_type == Type::Data ? m_data : QByteArray();
}

QByteArray PlistValue::ownedData() const
{
    if (m_type != Type::Data)
        return QByteArray();
    // Building from pointer and size forces a copy; copying the QByteArray itself would go on
    // sharing a borrowed view.
    return QByteArray(m_data.constData(), m_data.size());
}

PlistArray PlistValue::toArray() const
{
    return m_type == Type::Array && m_array ? *m_array : PlistArray();
}

PlistDictionary PlistValue::toDictionary() const
{
    return m_type == Type::Dictionary && m_dictionary ? *m_dictionary : PlistDictionary();
}

IndexSet PlistValue::toIndexSet() const
{
    return m_type == Type::IndexSet && m_indexSet ? *m_indexSet : IndexSet();
}

PlistValue PlistValue::operator[](const QString &key) const
{
    if (m_type != Type::Dictionary || !m_dictionary)
        return PlistValue();
    // QMap::value answers a default-constructed value for a missing key, and that is nil.
    return m_dictionary->value(key);
}

bool PlistValue::operator==(const PlistValue &other) const
{
    // Types must match before contents count, so integer 1, real 1.0 and true are all unequal.
    // Mutability is not compared.
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::Nil:
    case Type::Null:
        return true;
    case Type::String:
        return m_string == other.m_string;
    case Type::Integer:
    case Type::Bool:
        return m_integer == other.m_integer;
    case Type::Real:
        return m_real == other.m_real;
    case Type::Date: // bit for bit: a re-save must not move a date by a fraction
        return m_real == other.m_real || (std::isnan(m_real) && std::isnan(other.m_real));
    case Type::Data:
        return m_data == other.m_data;
    case Type::Array:
        return toArray() == other.toArray();
    case Type::Dictionary:
        return toDictionary() == other.toDictionary();
    case Type::IndexSet:
        return toIndexSet() == other.toIndexSet();
    case Type::Object:
        return m_object == other.m_object;
    }
    return false;
}
