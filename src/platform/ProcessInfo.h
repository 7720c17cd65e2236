#pragma once

#include <QString>
#include <QVersionNumber>

// Facts about the running process and system.
class ProcessInfo
{
public:
    // A new identifier on every call: upper-case UUID without braces, safe as a file name.
    static QString globallyUniqueString();
    // For the log: the distribution's name and version, and the kernel.
    static QString operatingSystemVersionString();
    // The distribution's version (VERSION_ID of os-release, e.g. 12), else the kernel's.
    static QVersionNumber operatingSystemVersion();
};
