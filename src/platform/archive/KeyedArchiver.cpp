// Placeholder until the keyed archiver lands.
#include "platform/archive/KeyedArchiver.h"

QByteArray KeyedArchiver::archivedDataWithRootObject(const PlistValue &)
{
    return QByteArray();
}

bool KeyedArchiver::archiveRootObjectToFile(const PlistValue &, const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("not available");
    return false;
}

void KeyedArchiver::encodeObject(const PlistValue &, const QString &) {}
