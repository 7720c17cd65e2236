// Placeholder until the XML property-list reader and writer land.
#include "platform/archive/PropertyList.h"

#include <QFile>

PlistValue PropertyList::fromXml(const QByteArray &)
{
    return PlistValue();
}

QByteArray PropertyList::toXml(const PlistValue &)
{
    return QByteArray();
}

PlistValue PropertyList::fromData(const QByteArray &bytes)
{
    return bytes.startsWith("bplist00") ? fromBinary(bytes) : fromXml(bytes);
}

PlistValue PropertyList::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PlistValue();
    return fromData(file.readAll());
}
