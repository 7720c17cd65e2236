#pragma once

#include "platform/archive/Archivable.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <memory>

// Reads keyed archives in the platform's binary form. Any malformed, truncated, oversized,
// cyclic or wrongly typed input yields nil, never a crash, a hang or an unbounded allocation:
// offsets, counts and references are checked against the input, nesting is bounded, reference
// cycles are refused, and work and memory are bounded by a small multiple of the input size.
//
// An instance of a class that is neither the platform's nor registered (nor in the class map),
// and a dictionary whose keys are not all texts, decode as a ForeignArchivedObject that keeps
// the instance as it was, so that archiving the result again writes it back. A class that the
// class map maps to nothing decodes as nil and is left out of the array or dictionary that
// holds it. Mutable containers, strings and data come back flagged mutable. An
// object archived once comes back as one object however often it is referenced.
class KeyedUnarchiver
{
public:
    // Class names mapped to other factories for the length of one unarchiving
    // (the layout reader decodes cells as subclasses this way).
    using ClassMap = QMap<QString, ArchivableFactory>;

    // Data values of the result share `data`'s buffer when it owns one, and are copies when
    // it is borrowed (QByteArray::fromRawData).
    static PlistValue unarchiveObjectWithData(const QByteArray &data, const ClassMap &classMap = {});
    // The same over `size` bytes at `data` that `owner` keeps alive: data values of the result
    // are views that share `owner`.
    static PlistValue unarchiveObjectWithBytes(const char *data, qsizetype size, std::shared_ptr<const void> owner,
                                               const ClassMap &classMap = {});
    // Reads the whole file into memory (never mapped, so a file truncated by another program
    // cannot crash us); data values of the result share that buffer. Only regular files are read.
    static PlistValue unarchiveObjectWithFile(const QString &path, const ClassMap &classMap = {});

    // For initWithCoder: the value recorded under `key` of the object being decoded,
    // nil when the key is missing. Integers, reals and booleans that the platform's coders
    // store inline (encodeInteger and the like) read as numbers too.
    PlistValue decodeObject(const QString &key);
    bool containsValueForKey(const QString &key) const;

    class Private;
    explicit KeyedUnarchiver(Private *d) : d(d) {}

private:
    Private *d;
};
