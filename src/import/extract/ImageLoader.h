#pragma once

#include <QImage>
#include <QString>

// Loads image files without trusting their headers: the size is read first and an image
// larger than the limit is refused before anything is decoded. HEIF files go through
// libheif, everything else through Qt's image readers.
class ImageLoader
{
public:
    // About 8000 x 8000 pixels: a 600 dpi A4 scan fits with room to spare.
    static constexpr qint64 kMaxPixels = qint64(64) * 1000 * 1000;

    // The first image of the file at its natural size, turned upright; null when unreadable
    // or too large.
    static QImage load(const QString &path, qint64 maxPixels = kMaxPixels);
    // The same, scaled down (never up) so that neither side exceeds `maxSide`.
    static QImage loadFitting(const QString &path, int maxSide, qint64 maxPixels = kMaxPixels);
    // Whether the file holds a HEIF image that libheif can decode.
    static bool isHeif(const QString &path);
};
