#pragma once

// Stored-record files as our archiver writes them, and the ways a crafted or damaged one can
// lie about where its "data" is: the cases that the in-place reader and the seal test meet.
#include "platform/archive/BinaryPlistReader.h"
#include "platform/archive/KeyedArchiver.h"

#include <QByteArray>
#include <QtEndian>
#include <functional>
#include <ostream>

namespace CraftedRecord {

// Data sizes of records read whole at opening, and of records whose data is read in pieces.
constexpr qsizetype SmallDataSize = 5000;
constexpr qsizetype LargeDataSize = (qsizetype(8) << 20) + 4096;

inline PlistValue rootObject(const QByteArray &data, bool mutableData = false)
{
    PlistValue value(data);
    value.setMutable(mutableData);
    return PlistValue(PlistDictionary{{QStringLiteral("data"), value},
                                      {QStringLiteral("quickLook"), PlistValue(QByteArray(300, 'q'))},
                                      {QStringLiteral("fileIcon"), PlistValue(QByteArray(200, 'i'))}},
                      false);
}

inline QByteArray bytes(const QByteArray &data, bool mutableData = false)
{
    return KeyedArchiver::archivedDataWithRootObject(rootObject(data, mutableData));
}

// Where the parts of one archive lie, found with the reader itself.
struct Layout
{
    BinaryPlistReader reader;
    quint64 dataRef = BinaryPlistReader::Invalid; // the data object of `size` bytes
    quint64 rootRef = BinaryPlistReader::Invalid; // the root dictionary's instance
    qsizetype trailer = 0;

    Layout(const QByteArray &archive, qsizetype dataSize)
    {
        if (!reader.open(archive.constData(), archive.size()))
            return;
        trailer = archive.size() - 32;
        BinaryPlistReader::Object object;
        for (quint64 ref = 0; ref < reader.objectCount(); ++ref)
            if (reader.object(ref, object) && object.kind == BinaryPlistReader::Kind::Data &&
                object.count == quint64(dataSize))
                dataRef = ref;
        BinaryPlistReader::Object top, objects, topEntries, root;
        reader.object(reader.topObject(), top);
        reader.object(reader.find(top, QLatin1StringView("$objects")), objects);
        reader.object(reader.find(top, QLatin1StringView("$top")), topEntries);
        reader.object(reader.find(topEntries, QLatin1StringView("root")), root);
        rootRef = reader.reference(objects, quint64(root.integer));
    }

    qsizetype offsetEntry(quint64 ref) const
    {
        return qsizetype(reader.offsetTablePosition() + ref * quint64(reader.offsetSize()));
    }
};

inline void writeBigEndian(QByteArray &into, qsizetype at, int width, quint64 value)
{
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        into[at + i] = char(value & 0xff);
}

// One crafted change to a record of `size` data bytes.
struct Case
{
    const char *name;
    std::function<void(QByteArray &archive, qsizetype size)> craft;
};

inline void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

inline QList<Case> cases()
{
    return {
        {"DataOffsetPastTheEnd",
         [](QByteArray &a, qsizetype size) {
             const Layout l(a, size);
             writeBigEndian(a, l.offsetEntry(l.dataRef), l.reader.offsetSize(), ~quint64(0));
         }},
        {"DataLengthPastTheEnd",
         [](QByteArray &a, qsizetype size) {
             // A long data object's marker 0x4f is followed by an integer holding the length.
             const Layout l(a, size);
             const auto marker = qsizetype(l.reader.offsetOf(l.dataRef));
             const int width = 1 << (uchar(a[marker + 1]) & 0x0f);
             writeBigEndian(a, marker + 2, width, (quint64(1) << (8 * width - 1)) - 1);
         }},
        {"DataOverlapsTheOffsetTable",
         [](QByteArray &a, qsizetype size) {
             const Layout l(a, size);
             const auto marker = qsizetype(l.reader.offsetOf(l.dataRef));
             const int width = 1 << (uchar(a[marker + 1]) & 0x0f);
             writeBigEndian(a, marker + 2, width, quint64(size) + 40);
         }},
        {"OffsetTableOfAHugeObjectCount",
         [](QByteArray &a, qsizetype) { writeBigEndian(a, a.size() - 24, 8, quint64(1) << 40); }},
        {"OffsetTableStartsInTheTrailer",
         [](QByteArray &a, qsizetype) { writeBigEndian(a, a.size() - 8, 8, quint64(a.size() - 16)); }},
        {"TopObjectOutOfRange",
         [](QByteArray &a, qsizetype size) {
             const Layout l(a, size);
             writeBigEndian(a, a.size() - 16, 8, l.reader.objectCount());
         }},
        {"DataIsTheRootItself",
         [](QByteArray &a, qsizetype size) {
             // "data" names the dictionary that holds it: a cycle.
             const Layout l(a, size);
             writeBigEndian(a, l.offsetEntry(l.dataRef), l.reader.offsetSize(), l.reader.offsetOf(l.rootRef));
         }},
        {"DataIsAString",
         [](QByteArray &a, qsizetype size) {
             const Layout l(a, size);
             const auto marker = qsizetype(l.reader.offsetOf(l.dataRef));
             a[marker] = char((uchar(a[marker]) & 0x0f) | 0x50);
         }},
        {"TruncatedInTheData", [](QByteArray &a, qsizetype) { a.truncate(a.size() / 2); }},
        {"TruncatedInTheTrailer", [](QByteArray &a, qsizetype) { a.chop(5); }},
        {"NoArchive", [](QByteArray &a, qsizetype) { a.fill('x'); }},
        {"Empty", [](QByteArray &a, qsizetype) { a.clear(); }},
    };
}

} // namespace CraftedRecord
