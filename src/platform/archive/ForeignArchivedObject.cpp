/*
 * Writes a kept instance back through the coder, entry by entry in stored order, choosing the call
 * by the form recorded for the entry, and tells whether a value holds such an instance.
 */
#include "platform/archive/ForeignArchivedObject.h"

#include "platform/archive/KeyedArchiver.h"

void ForeignArchivedObject::encodeWithCoder(KeyedArchiver &coder) const
{
    for (const Entry &entry : m_entries) {
        switch (entry.form) {
        case Form::Reference:
            coder.encodeObject(entry.value, entry.key);
            break;
        case Form::Inline:
            coder.encodeInline(entry.value, entry.key);
            break;
        case Form::ReferenceArray:
            coder.encodeReferenceArray(entry.value.toArray(), entry.key);
            break;
        }
    }
}

bool ForeignArchivedObject::isForeign(const PlistValue &value)
{
    return bool(value.toObject<ForeignArchivedObject>());
}
