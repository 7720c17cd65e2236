#pragma once

#include <QString>

// The file-system file number of a file: its inode number, as decimal text.
class FileNumber
{
public:
    // Empty when the file cannot be examined. A symbolic link answers for the file it points to.
    static QString fileNumber(const QString &path);
};
