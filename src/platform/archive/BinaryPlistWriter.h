#pragma once

#include "platform/archive/PlistValue.h"

#include <QHash>
#include <QString>
#include <vector>

class QIODevice;

// Builds a "bplist00" file from a flat table of objects. Scalars and short strings are
// stored once however often they are added. Data is kept by reference (the value that
// holds it stays alive here), so a large blob is copied only into the output itself.
class BinaryPlistWriter
{
public:
    using Ref = quint32;
    // Single: the caller knows the value is new (it keeps its own table), so the writer's
    // lookup is skipped.
    enum class Sharing { Shared, Single };

    Ref addNull();
    Ref addBool(bool flag);
    Ref addInteger(qint64 number, Sharing sharing = Sharing::Shared);
    Ref addReal(double number, Sharing sharing = Sharing::Shared);
    Ref addSingleReal(float number, Sharing sharing = Sharing::Shared);
    Ref addDate(double secondsSince2001);
    Ref addString(const QString &text, Sharing sharing = Sharing::Shared);
    Ref addData(const PlistValue &data);
    Ref addUid(quint64 uid, Sharing sharing = Sharing::Shared);
    Ref addArray(const std::vector<Ref> &items);
    // A container whose entries are set later, so that it can take a lower number than
    // the objects it refers to.
    Ref reserve();
    void setArray(Ref ref, const std::vector<Ref> &items);
    void setDictionary(Ref ref, const std::vector<Ref> &keys, const std::vector<Ref> &values);
    void setTop(Ref ref) { m_top = ref; }

    QByteArray toByteArray() const;
    bool write(QIODevice &device) const;

private:
    enum class Kind : quint8 { Null, False, True, Integer, Real, Single, Date, Ascii, Utf16, Data, Uid, Array, Dict };
    struct Entry
    {
        Kind kind = Kind::Null;
        quint32 count = 0;   // entries of a container
        quint64 payload = 0; // number bits; string/data index; first index into m_refs
    };
    struct Layout
    {
        std::vector<quint64> offsets;
        quint64 tableOffset = 0;
        quint64 total = 0;
        int refSize = 1;
        int offsetSize = 1;
    };

    Ref append(Entry entry);
    Ref unique(QHash<quint64, Ref> &table, Kind kind, quint64 bits, Sharing sharing = Sharing::Shared);
    quint64 encodedSize(const Entry &entry, int refSize) const;
    Layout layout() const;
    template<typename Sink>
    void writeTo(const Layout &layout, Sink &sink) const;

    std::vector<Entry> m_entries;
    std::vector<Ref> m_refs;
    std::vector<QString> m_strings;
    std::vector<PlistValue> m_data;
    QHash<quint64, Ref> m_integers;
    QHash<quint64, Ref> m_reals;
    QHash<quint64, Ref> m_singles;
    QHash<quint64, Ref> m_dates;
    QHash<quint64, Ref> m_uids;
    QHash<QString, Ref> m_shortStrings;
    Ref m_null = ~Ref(0);
    Ref m_false = ~Ref(0);
    Ref m_true = ~Ref(0);
    Ref m_top = 0;
};
