#pragma once

#include <QImage>
#include <QString>

// The primary image of a HEIF/HEIC file, decoded by libheif. Its size is checked against
// the limit before any pixels are decoded.
class HeifImageReader
{
public:
    static QImage read(const QString &path, qint64 maxPixels);
};
