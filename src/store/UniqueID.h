#pragma once

#include <QString>

// Identifiers for new model objects: unique across machines and safe as a file name.
class UniqueID
{
public:
    // A UUID in upper case without braces.
    static QString globallyUniqueString();
};
