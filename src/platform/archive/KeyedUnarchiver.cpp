// Placeholder until the keyed unarchiver lands.
#include "platform/archive/KeyedUnarchiver.h"

PlistValue KeyedUnarchiver::unarchiveObjectWithData(const QByteArray &, const ClassMap &)
{
    return PlistValue();
}

PlistValue KeyedUnarchiver::unarchiveObjectWithFile(const QString &, const ClassMap &)
{
    return PlistValue();
}

PlistValue KeyedUnarchiver::decodeObject(const QString &)
{
    return PlistValue();
}

bool KeyedUnarchiver::containsValueForKey(const QString &) const
{
    return false;
}
