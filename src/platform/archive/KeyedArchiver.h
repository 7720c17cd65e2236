#pragma once

#include "platform/archive/Archivable.h"

#include <QByteArray>
#include <QString>

// Writes an object graph as a keyed archive in binary property-list form, as the platform
// writes them: "$archiver" "NSKeyedArchiver", "$version" 100000, "$top" {"root": UID},
// "$objects" starting with "$null"; strings, numbers and data inline; arrays, dictionaries,
// dates, null, index sets, mutable strings and mutable data as instances of the platform's
// classes (mutable ones under their mutable class names); objects under their class chain.
// An object that appears more than once is archived once and referenced.
//
// Arrays and dictionaries hold no nil: nil elements are left out. An invalid date counts as
// nil. An object graph with a cycle (an object that contains itself), a nesting deeper than
// the readers accept, or an object without a class chain is not archived: the data is empty,
// the file is left as it was.
class KeyedArchiver
{
public:
    static QByteArray archivedDataWithRootObject(const PlistValue &root);
    // Writes atomically (temporary file, flush, rename); false on any failure.
    static bool archiveRootObjectToFile(const PlistValue &root, const QString &path, QString *error = nullptr);

    // For encodeWithCoder: records `value` under `key` of the object being encoded.
    // A nil value records the key with a reference to "$null", as the platform does; it decodes
    // as nil. A key starting with "$" is escaped
    // with another "$", as the platform does, since such keys belong to the archive.
    void encodeObject(const PlistValue &value, const QString &key);
    // Records a number, text, data or date in the instance itself rather than by reference, as
    // the platform's coders store scalars (ForeignArchivedObject keeps such entries so).
    void encodeInline(const PlistValue &value, const QString &key);
    // Records a list of references in the instance itself (nil elements refer to "$null").
    void encodeReferenceArray(const PlistArray &values, const QString &key);

    class Private;
    explicit KeyedArchiver(Private *d) : d(d) {}

private:
    Private *d;
};
