/*
 * Stores a test object's fields under a fixed list of keys, reads them back and compares the
 * results by content. Encoding and decoding walk the same list, so a field whose key is not in it
 * is silently left out of the archive.
 */
#include "ArchiveTestObject.h"

const QStringList &ArchiveTestObject::keys()
{
    // The last key starts with the dollar sign that keyed archives use for their own entries, such
    // as $objects.
    static const QStringList list = {
        QStringLiteral("uniqueID"), QStringLiteral("title"),      QStringLiteral("number"),
        QStringLiteral("real"),     QStringLiteral("flag"),       QStringLiteral("date"),
        QStringLiteral("data"),     QStringLiteral("tags"),       QStringLiteral("child"),
        QStringLiteral("children"), QStringLiteral("properties"), QStringLiteral("selection"),
        QStringLiteral("$dollar"),
    };
    return list;
}

QStringList ArchiveTestObject::archiveClassChain() const
{
    return {QStringLiteral("ArchiveTestObject"), QStringLiteral("KalventoDatabaseObject"), QStringLiteral("NSObject")};
}

void ArchiveTestObject::encodeWithCoder(KeyedArchiver &coder) const
{
    // A field that is not set is still encoded, as a default-constructed value.
    for (const QString &key : keys())
        coder.encodeObject(fields.value(key), key);
}

void ArchiveTestObject::initWithCoder(KeyedUnarchiver &coder)
{
    for (const QString &key : keys()) {
        // Presence is noted apart from the value, since a key can be in the archive and still
        // decode to nil. Such a key ends up in presentKeys but not in fields.
        if (coder.containsValueForKey(key))
            presentKeys.append(key);
        const PlistValue value = coder.decodeObject(key);
        if (!value.isNil())
            fields.insert(key, value);
    }
}

QStringList ArchiveTestSubObject::archiveClassChain() const
{
    return {QStringLiteral("ArchiveTestSubObject"), QStringLiteral("ArchiveTestObject"), QStringLiteral("NSObject")};
}

// Objects already visited are not remembered, so the values must not form a cycle.
bool archiveValuesEqual(const PlistValue &a, const PlistValue &b)
{
    // A mutable and an immutable array with the same elements count as different.
    if (a.type() != b.type() || a.isMutable() != b.isMutable())
        return false;
    switch (a.type()) {
    case PlistValue::Type::Array: {
        const PlistArray x = a.toArray();
        const PlistArray y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!archiveValuesEqual(x[i], y[i]))
                return false;
        }
        return true;
    }
    case PlistValue::Type::Dictionary: {
        const PlistDictionary x = a.toDictionary();
        const PlistDictionary y = b.toDictionary();
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (!archiveValuesEqual(it.value(), y.value(it.key())))
                return false;
        }
        return true;
    }
    case PlistValue::Type::Object: {
        const auto x = a.toObject<ArchiveTestObject>();
        const auto y = b.toObject<ArchiveTestObject>();
        // An object of another class has no fields to follow, so its own equality decides.
        if (!x || !y)
            return a == b;
        return x->archiveClassName() == y->archiveClassName() &&
               archiveValuesEqual(PlistValue(x->fields), PlistValue(y->fields));
    }
    case PlistValue::Type::Real:
        // The same number stored in single and in double precision counts as different.
        return a == b && a.isSinglePrecision() == b.isSinglePrecision();
    default:
        return a == b;
    }
}

KALVENTO_REGISTER_ARCHIVABLE(ArchiveTestObject)
