// Placeholder until the binary property-list reader and writer land.
#include "platform/archive/PropertyList.h"

PlistValue PropertyList::fromBinary(const QByteArray &)
{
    return PlistValue();
}

QByteArray PropertyList::toBinary(const PlistValue &)
{
    return QByteArray();
}
