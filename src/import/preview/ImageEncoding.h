#pragma once

#include <QByteArray>

class QImage;

// Encodes the record's images: compression factor 0.5 and progressive scans, which only
// JPEG uses.
class ImageEncoding
{
public:
    static QByteArray png(const QImage &image);
    // JPEG has no transparency: transparent areas are laid on white.
    static QByteArray jpeg(const QImage &image);
};
