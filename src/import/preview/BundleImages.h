#pragma once

#include <QImage>
#include <QString>

// The images of the application bundle, by name ("Error", "defaultFileIcon",
// "attachment_table_Template"); each is the PNG file images/<name>.png.
class BundleImages
{
public:
    static QImage named(const QString &name);
};
