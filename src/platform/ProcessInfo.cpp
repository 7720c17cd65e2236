/*
 * Makes random upper-case UUID texts and reports the system's name and version as QSysInfo gives
 * them.
 */
#include "platform/ProcessInfo.h"

#include <QSysInfo>
#include <QUuid>

QString ProcessInfo::globallyUniqueString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString ProcessInfo::operatingSystemVersionString()
{
    return QStringLiteral("%1 (%2 %3)")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion());
}

QVersionNumber ProcessInfo::operatingSystemVersion()
{
    const QVersionNumber product = QVersionNumber::fromString(QSysInfo::productVersion());
    // A product version that does not start with a number parses as null; the kernel's version is
    // used then.
    return product.isNull() ? QVersionNumber::fromString(QSysInfo::kernelVersion()) : product;
}
