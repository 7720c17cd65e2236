#pragma once

#include <QImage>
#include <QString>

// What the desktop says about a file's type: its description and its icon.
class FileType
{
public:
    // The type's description in the user's language ("PDF document"); empty when unknown.
    static QString description(const QString &path);
    // The type's icon as a square image of size x size pixels: the theme's icon for the
    // type, else its generic icon, else the bundle's "defaultFileIcon". Null only when even
    // that cannot be read.
    static QImage icon(const QString &path, int size);
    // Makes the icon theme findable where no desktop sets one. Done on first use; the
    // application does it at start, before any window asks the theme for an icon.
    static void prepareIconTheme();
};
