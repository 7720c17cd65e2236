#pragma once

#include "platform/archive/Archivable.h"

#include <QByteArray>
#include <QString>

// Writes an object graph as a keyed archive in binary property-list form
// ("$archiver" "NSKeyedArchiver", "$version" 100000, "$top" {"root": UID}).
// An object that appears more than once is archived once and referenced.
class KeyedArchiver
{
public:
    static QByteArray archivedDataWithRootObject(const PlistValue &root);
    // Writes atomically (temporary file, flush, rename); false on any failure.
    static bool archiveRootObjectToFile(const PlistValue &root, const QString &path, QString *error = nullptr);

    // For encodeWithCoder: records `value` under `key` of the object being encoded.
    // A nil value records nothing, so it decodes as nil.
    void encodeObject(const PlistValue &value, const QString &key);

    class Private;
    explicit KeyedArchiver(Private *d) : d(d) {}

private:
    Private *d;
};
