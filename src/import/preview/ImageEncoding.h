#pragma once

#include <QByteArray>

class QImage;

// Encodes the record's images. JPEG gets compression factor 0.5 and progressive scans;
// PNG, being lossless, has no use for either.
class ImageEncoding
{
public:
    static QByteArray png(const QImage &image);
    // JPEG has no transparency: transparent areas are laid on white.
    static QByteArray jpeg(const QImage &image);
};
