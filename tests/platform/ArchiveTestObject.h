#pragma once

#include "platform/archive/Archivable.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"

// A model-like archivable object for the archive tests: it records each of its fields under
// the field's own key, in the order of keys(), and reads the same keys back.
class ArchiveTestObject : public Archivable
{
public:
    static const QStringList &keys();

    QStringList archiveClassChain() const override;
    void encodeWithCoder(KeyedArchiver &coder) const override;
    void initWithCoder(KeyedUnarchiver &coder) override;

    PlistDictionary fields;
    QStringList presentKeys; // keys that containsValueForKey saw while decoding
};

// Not registered: the class map decodes ArchiveTestObject as this one.
class ArchiveTestSubObject : public ArchiveTestObject
{
public:
    QStringList archiveClassChain() const override;
};

// Structural comparison that follows objects into their fields.
bool archiveValuesEqual(const PlistValue &a, const PlistValue &b);
