/*
 * Provides an archivable object whose content is a plain dictionary, so that fuzz targets and
 * seeds can fill it freely. Writing and reading both walk the same fixed key list, which decides
 * what survives a round trip: an entry under a key outside the list is not encoded.
 */
#pragma once

#include "platform/archive/Archivable.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"

// The archivable class of the fuzzer and its seeds: model-like, recording each field under
// its own key and reading a fixed list of keys back.
class FuzzArchiveObject : public Archivable
{
public:
    static const QStringList &keys()
    {
        static const QStringList list = {
            QStringLiteral("uniqueID"),  QStringLiteral("creationDate"), QStringLiteral("title"),
            QStringLiteral("number"),    QStringLiteral("real"),         QStringLiteral("flag"),
            QStringLiteral("date"),      QStringLiteral("data"),         QStringLiteral("tags"),
            QStringLiteral("child"),     QStringLiteral("children"),     QStringLiteral("properties"),
            QStringLiteral("selection"), QStringLiteral("$dollar"),
        };
        return list;
    }

    // The archive class name is the first one here and differs from the C++ name.
    QStringList archiveClassChain() const override
    {
        return {QStringLiteral("ArchiveTestObject"), QStringLiteral("KalventoDatabaseObject"),
                QStringLiteral("NSObject")};
    }
    void encodeWithCoder(KeyedArchiver &coder) const override
    {
        // Every listed key is encoded, even one without an entry in fields.
        for (const QString &key : keys())
            coder.encodeObject(fields.value(key), key);
    }
    void initWithCoder(KeyedUnarchiver &coder) override
    {
        for (const QString &key : keys()) {
            const bool present = coder.containsValueForKey(key);
            const PlistValue value = coder.decodeObject(key);
            // Absent and nil values leave no entry, so both look the same after reading.
            if (present && !value.isNil())
                fields.insert(key, value);
        }
    }

    PlistDictionary fields;
};
