#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class Archivable;
class PlistValue;

using ArchivablePtr = std::shared_ptr<Archivable>;
using PlistArray = QList<PlistValue>;
using PlistDictionary = QMap<QString, PlistValue>;

// A set of non-negative integers kept as sorted, disjoint, non-adjacent ranges,
// the shape in which index sets are archived.
class IndexSet
{
public:
    struct Range
    {
        quint64 location = 0;
        quint64 length = 0;
        bool operator==(const Range &) const = default;
    };

    IndexSet() = default;
    static IndexSet fromIndexes(const QList<quint64> &indexes);

    void addIndex(quint64 index);
    void addRange(quint64 location, quint64 length);
    bool contains(quint64 index) const;
    quint64 count() const;
    bool isEmpty() const { return m_ranges.empty(); }
    QList<quint64> indexes() const;
    const std::vector<Range> &ranges() const { return m_ranges; }

    bool operator==(const IndexSet &) const = default;

private:
    std::vector<Range> m_ranges;
};

// One value of a property list or keyed archive. Nil (the default) is "nothing": a key
// missing from an archive, or an archive that could not be read. It is distinct from the
// archived null object and from empty texts, zero numbers and empty containers.
//
// Data may be a view into memory that the value keeps alive (a record file read in
// one block): data() hands out that view without copying, valid only while this value (or a
// copy of it) lives; ownedData() makes a deep copy that outlives the value.
class PlistValue
{
public:
    enum class Type {
        Nil,
        Null,
        String,
        Integer,
        Real,
        Bool,
        Date,
        Data,
        Array,
        Dictionary,
        IndexSet,
        Object,
    };

    PlistValue() = default;
    PlistValue(const QString &text) : m_type(Type::String), m_string(text) {}
    PlistValue(const char *text) : m_type(Type::String), m_string(QString::fromUtf8(text)) {}
    PlistValue(qint64 number) : m_type(Type::Integer), m_integer(number) {}
    PlistValue(int number) : m_type(Type::Integer), m_integer(number) {}
    PlistValue(double number) : m_type(Type::Real), m_real(number) {}
    PlistValue(bool flag) : m_type(Type::Bool), m_integer(flag ? 1 : 0) {}
    // A date counts in seconds since 2001 as a double, as archives store it; a date read from an
    // archive keeps those seconds bit for bit, while toDate() rounds them to milliseconds.
    PlistValue(const QDateTime &date);
    PlistValue(const QByteArray &bytes) : m_type(Type::Data), m_data(bytes) {}
    PlistValue(const PlistArray &items, bool isMutable = true)
        : m_type(Type::Array), m_array(std::make_shared<PlistArray>(items)), m_mutable(isMutable)
    {}
    PlistValue(const PlistDictionary &items, bool isMutable = true)
        : m_type(Type::Dictionary), m_dictionary(std::make_shared<PlistDictionary>(items)), m_mutable(isMutable)
    {}
    PlistValue(const IndexSet &set, bool isMutable = false)
        : m_type(Type::IndexSet), m_indexSet(std::make_shared<IndexSet>(set)), m_mutable(isMutable)
    {}
    PlistValue(const ArchivablePtr &object) : m_type(object ? Type::Object : Type::Nil), m_object(object) {}
    template<typename T, typename = std::enable_if_t<std::is_base_of_v<Archivable, T>>>
    PlistValue(const std::shared_ptr<T> &object) : PlistValue(ArchivablePtr(object))
    {}

    static PlistValue null();
    // A date of exactly `seconds` since 2001-01-01 UTC; nil when out of the range a date can have.
    static PlistValue dateFromSeconds(double seconds);
    // A single-precision real: archived as a 4-byte float, as "db_version" is.
    static PlistValue singleReal(float number);
    // Bytes that stay valid as long as `owner` lives; no copy is made.
    static PlistValue dataView(const char *bytes, qsizetype size, std::shared_ptr<const void> owner);

    Type type() const { return m_type; }
    bool isNil() const { return m_type == Type::Nil; }
    bool isNull() const { return m_type == Type::Null; }
    bool isString() const { return m_type == Type::String; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Real || m_type == Type::Bool; }
    bool isBool() const { return m_type == Type::Bool; }
    bool isData() const { return m_type == Type::Data; }
    bool isDate() const { return m_type == Type::Date; }
    bool isArray() const { return m_type == Type::Array; }
    bool isDictionary() const { return m_type == Type::Dictionary; }
    bool isIndexSet() const { return m_type == Type::IndexSet; }
    bool isObject() const { return m_type == Type::Object; }
    // Mutable containers are archived under their mutable class names and come back so.
    bool isMutable() const { return m_mutable; }
    void setMutable(bool isMutable) { m_mutable = isMutable; }
    bool isSinglePrecision() const { return m_single; }

    // Typed readers. Each answers the fallback when the value is of another type,
    // so nil reads as NO, 0 or empty, as the archive's readers expect.
    QString toString(const QString &fallback = QString()) const;
    qint64 toInteger(qint64 fallback = 0) const; // numbers of any kind, truncated
    double toReal(double fallback = 0.0) const;  // numbers of any kind
    bool toBool(bool fallback = false) const;    // numbers of any kind: non-zero is YES
    QDateTime toDate() const;                    // invalid unless a date
    double dateSeconds() const;                  // a date's stored seconds since 2001; NaN otherwise
    QByteArray data() const;                     // view or bytes; empty unless data
    QByteArray ownedData() const;                // a deep copy
    PlistArray toArray() const;
    PlistDictionary toDictionary() const;
    IndexSet toIndexSet() const;
    ArchivablePtr toObject() const { return m_object; }
    template<typename T>
    std::shared_ptr<T> toObject() const
    {
        return std::dynamic_pointer_cast<T>(m_object);
    }

    // Dictionary convenience: the value under `key`, nil when absent or not a dictionary.
    PlistValue operator[](const QString &key) const;

    // Structural equality; objects compare by identity.
    bool operator==(const PlistValue &other) const;
    bool operator!=(const PlistValue &other) const { return !(*this == other); }

private:
    Type m_type = Type::Nil;
    QString m_string;
    qint64 m_integer = 0;
    double m_real = 0.0;
    QDateTime m_date;
    QByteArray m_data;
    std::shared_ptr<const void> m_dataOwner;
    std::shared_ptr<PlistArray> m_array;
    std::shared_ptr<PlistDictionary> m_dictionary;
    std::shared_ptr<IndexSet> m_indexSet;
    ArchivablePtr m_object;
    bool m_mutable = false;
    bool m_single = false;
};
