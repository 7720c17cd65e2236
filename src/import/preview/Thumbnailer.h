#pragma once

#include <QImage>
#include <QString>

// Thumbnails of the files we can draw: images and the first page of PDFs. Other files have
// none, and the caller shows their type icon instead.
class Thumbnailer
{
public:
    // Neither side is longer than `maxSide` pixels; null when the file has no thumbnail.
    static QImage thumbnail(const QString &path, int maxSide);
};
