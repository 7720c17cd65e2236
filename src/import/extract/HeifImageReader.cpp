/*
 * Decodes the primary image of a HEIF file into a QImage that owns its pixels. read() goes from
 * context to image handle to decoded image, giving each libheif object to a smart pointer as soon
 * as it exists, so that every early return releases what was acquired. The pixel limit is applied
 * twice, to the size the handle states and to the size that was decoded. A failure at any step
 * gives a null image.
 */
#include "import/extract/HeifImageReader.h"

#include <QFile>
#include <libheif/heif.h>
#include <memory>

namespace {

// unique_ptr calls these deleters only for non-null pointers, so they need no check of their own.
struct ContextFree
{
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HandleRelease
{
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease
{
    void operator()(heif_image *image) const { heif_image_release(image); }
};

// No side of a decodable image is longer than this; libheif refuses larger ones itself too.
constexpr int kMaxSide = 32768;

} // namespace

QImage HeifImageReader::read(const QString &path, qint64 maxPixels)
{
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        return QImage();
    heif_context_set_maximum_image_size_limit(context.get(), kMaxSide);
    if (heif_context_read_from_file(context.get(), QFile::encodeName(path).constData(), nullptr).code != heif_error_Ok)
        return QImage();

    heif_image_handle *rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok || !rawHandle)
        return QImage();
    // Declared after the context, the handle is released before it.
    std::unique_ptr<heif_image_handle, HandleRelease> handle(rawHandle);
    const int width = heif_image_handle_get_width(handle.get());
    const int height = heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || qint64(width) * height > maxPixels)
        return QImage();

    heif_image *rawImage = nullptr;
    // Interleaved RGBA puts all channels into one plane of 4 bytes per pixel, the layout of
    // Format_RGBA8888 used below.
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
            heif_error_Ok ||
        !rawImage)
        return QImage();
    std::unique_ptr<heif_image, ImageRelease> image(rawImage);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int decodedWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int decodedHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    // The decoded size is the one used to read memory, so it is checked in its own right. Rows may
    // be padded but not shorter than their pixels: a width of 100 needs a stride of at least 400.
    if (!pixels || decodedWidth <= 0 || decodedHeight <= 0 || stride < decodedWidth * 4 ||
        qint64(decodedWidth) * decodedHeight > maxPixels)
        return QImage();
    // The wrapper does not own the pixels; copy() makes an image that outlives the decoder.
    return QImage(pixels, decodedWidth, decodedHeight, stride, QImage::Format_RGBA8888).copy();
}
