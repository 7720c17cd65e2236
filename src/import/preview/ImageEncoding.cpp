/*
 * Turns images into PNG or JPEG bytes in memory; a null image or a failed write gives an empty
 * array.
 */
#include "import/preview/ImageEncoding.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace {

QByteArray encode(const QImage &image, const char *format, bool lossy)
{
    if (image.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    QImageWriter writer(&buffer, format);
    if (lossy) {
        writer.setQuality(50);
        writer.setProgressiveScanWrite(true);
    }
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

} // namespace

QByteArray ImageEncoding::png(const QImage &image)
{
    return encode(image, "png", false);
}

QByteArray ImageEncoding::jpeg(const QImage &image)
{
    if (image.isNull())
        return QByteArray();
    // RGB32 stores no transparency, so painting onto white blends it in beforehand: black at half
    // opacity ends up as a middle grey, about 127 in each channel.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    return encode(opaque, "jpeg", true);
}
