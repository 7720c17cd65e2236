#pragma once

#include "platform/archive/Archivable.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// Reads keyed archives. Any malformed, truncated, oversized, cyclic or wrongly typed input
// yields nil, never a crash, a hang or an unbounded allocation.
class KeyedUnarchiver
{
public:
    // Class names mapped to other factories for the length of one unarchiving
    // (the layout reader decodes cells as subclasses this way).
    using ClassMap = QMap<QString, ArchivableFactory>;

    static PlistValue unarchiveObjectWithData(const QByteArray &data, const ClassMap &classMap = {});
    // Maps the file into memory; data values of the result are views into the mapping,
    // which stays alive as long as any of them does.
    static PlistValue unarchiveObjectWithFile(const QString &path, const ClassMap &classMap = {});

    // For initWithCoder: the value recorded under `key` of the object being decoded,
    // nil when the key is missing.
    PlistValue decodeObject(const QString &key);
    bool containsValueForKey(const QString &key) const;

    class Private;
    explicit KeyedUnarchiver(Private *d) : d(d) {}

private:
    Private *d;
};
