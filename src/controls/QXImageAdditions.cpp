/*
 * Tints, scales and engraves images. The tinting and scaling functions return new images and leave
 * their source as it was. drawAsTemplateInRect() paints a faint tinted copy first, then composes a
 * gradient, an inner shadow and the glyph's mask off screen and draws the result over it. The
 * layers use premultiplied pixels, which the blending modes and the blur rely on. Nothing is
 * cached, so each call does the full work again.
 */
#include "controls/QXImageAdditions.h"

#include <QApplication>
#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace QXImageAdditions {

QImage tintedImageWithColor(const QImage &image, const QColor &color)
{
    if (image.isNull())
        return QImage();
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    // SourceAtop keeps the alpha of the picture: an opaque colour replaces the visible pixels and
    // clear ones stay clear, while a translucent colour lets the original show through.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRect(QPoint(0, 0), tinted.size()), color);
    return tinted;
}

QPixmap tintedImageWithColor(const QPixmap &image, const QColor &color)
{
    if (image.isNull())
        return QPixmap();
    return QPixmap::fromImage(tintedImageWithColor(image.toImage(), color));
}

QRectF proportionalRect(const QSizeF &imageSize, const QSizeF &targetSize)
{
    if (imageSize == targetSize)
        return QRectF(QPointF(0, 0), targetSize);
    // Also true for a zero or negative side, which keeps the divisions below from dividing by
    // zero.
    if (imageSize.isEmpty())
        return QRectF();
    // Single precision, as the list cells have always measured it.
    const float w = float(imageSize.width());
    const float h = float(imageSize.height());
    const float tw = float(targetSize.width());
    const float th = float(targetSize.height());
    const float fw = tw / w;
    const float fh = th / h;
    // The smaller factor makes the whole image fit. For 100 x 50 in 40 x 40 the factors are 0.4
    // and 0.8, so it is drawn 40 x 20 with y = (40 - 20) / 2 = 10.
    const float scale = std::min(fw, fh);
    const float drawnW = w * scale;
    const float drawnH = h * scale;
    float x = 0.0f;
    float y = 0.0f;
    if (fw < fh)
        y = (th - drawnH) * 0.5f;
    else if (fw > fh)
        x = (tw - drawnW) * 0.5f;
    return QRectF(x, y, drawnW, drawnH);
}

QImage imageByScalingProportionallyToSize(const QImage &image, const QSize &targetSize)
{
    if (image.isNull() || targetSize.isEmpty())
        return QImage();
    QImage scaled(targetSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the drawing may cover only part of it, so the
    // bands beside the picture must be cleared.
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(proportionalRect(image.deviceIndependentSize(), QSizeF(targetSize)), image);
    return scaled;
}

namespace {

// A small two-pass box blur for the inner shadow: a radius of one or two pixels, where a
// general blur would be far more than the glyphs need. Outside the image counts as clear.
QImage blurred(const QImage &source, int radius)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    const int span = 2 * radius + 1;
    QImage pass(image.size(), QImage::Format_ARGB32_Premultiplied);
    auto blurLine = [&](auto pixelAt, auto store, int length) {
        for (int i = 0; i < length; ++i) {
            int sum[4] = {0, 0, 0, 0};
            for (int j = i - radius; j <= i + radius; ++j) {
                if (j < 0 || j >= length)
                    continue;
                const QRgb p = pixelAt(j);
                // The channels are summed in premultiplied form, so clear pixels add no colour of
                // their own to the average.
                sum[0] += qAlpha(p);
                sum[1] += qRed(p);
                sum[2] += qGreen(p);
                sum[3] += qBlue(p);
            }
            // Dividing by the full span, even at the ends where fewer pixels were summed, is what
            // makes the outside count as clear: with radius 1, the first pixel of an opaque row
            // gets alpha 510 / 3 = 170.
            store(i, qRgba(sum[1] / span, sum[2] / span, sum[3] / span, sum[0] / span));
        }
    };
    // Rows are read from image into pass, then columns from pass back into image. Two buffers are
    // needed because a line blurred in place would read neighbours it had already changed.
    for (int y = 0; y < h; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(pass.scanLine(y));
        blurLine([in](int x) { return in[x]; }, [out](int x, QRgb p) { out[x] = p; }, w);
    }
    for (int x = 0; x < w; ++x) {
        blurLine([&pass, x](int y) { return reinterpret_cast<const QRgb *>(pass.constScanLine(y))[x]; },
                 [&image, x](int y, QRgb p) { reinterpret_cast<QRgb *>(image.scanLine(y))[x] = p; }, h);
    }
    return image;
}

QColor blendedTowardBlack(const QColor &color, qreal fraction)
{
    const QColor rgb = color.toRgb();
    return QColor::fromRgbF(float(rgb.redF() * (1 - fraction)), float(rgb.greenF() * (1 - fraction)),
                            float(rgb.blueF() * (1 - fraction)), float(rgb.alphaF()));
}

} // namespace

void drawAsTemplateInRect(QPainter &painter, const QImage &glyph, const QRectF &rect, const QWidget *view,
                          bool highlighted, bool enabled)
{
    if (glyph.isNull() || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // The engraving is built in device pixels, so it stays crisp on a scaled painter.
    const QRectF deviceRect = painter.deviceTransform().mapRect(rect);
    // Device pixels per logical unit, taken from the height: a rect 16 units high that covers 32
    // pixels gives 2. The shadow's offset and blur radius below grow with it.
    const qreal scale = deviceRect.height() / rect.height();
    const QSize pixelSize(int(scale * rect.width()), int(scale * rect.height()));
    // A side shorter than one device pixel truncates to 0 and leaves nothing to build; the restore
    // balances the save made above.
    if (pixelSize.isEmpty()) {
        painter.restore();
        return;
    }
    const QImage mask = glyph.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                            .scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // A faint glyph with a white edge one unit below it.
    painter.save();
    // Multiplying respects an opacity the caller has set, and the inner save and restore keep the
    // reduced value away from the final layer.
    painter.setOpacity(painter.opacity() * 0.25);
    painter.drawImage(rect.translated(0, 1), tintedImageWithColor(mask, Qt::white));
    painter.drawImage(rect, mask);
    painter.restore();

    QColor a;
    QColor b;
    if (highlighted) {
        // The highlight colour stands in for the keyboard-focus indicator colour.
        const QPalette palette = view ? view->palette() : QApplication::palette();
        a = palette.color(QPalette::Active, QPalette::Highlight);
        // Each channel keeps 79.5 percent of its value, so a red of 200 becomes 159.
        b = blendedTowardBlack(a, 0.205);
    } else {
        a = QColor::fromRgbF(0.6f, 0.6f, 0.6f);
        b = QColor::fromRgbF(0.63f, 0.63f, 0.63f);
    }
    // Only the gradient colours fade when disabled; the shadow keeps its strength.
    if (!enabled) {
        a.setAlphaF(0.4f);
        b.setAlphaF(0.4f);
    }

    // Opaque white exactly where the glyph is transparent: its shadow falls into the glyph.
    QImage inverse(pixelSize, QImage::Format_ARGB32_Premultiplied);
    inverse.fill(Qt::transparent);
    {
        QPainter p(&inverse);
        p.drawImage(0, 0, mask);
        // Xor with opaque white leaves white in proportion to what the glyph does not cover: an
        // opaque glyph pixel becomes clear, a clear one becomes white, a half-covered one becomes
        // half-transparent white.
        p.setCompositionMode(QPainter::CompositionMode_Xor);
        p.fillRect(inverse.rect(), Qt::white);
    }
    QImage shadow(pixelSize, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter p(&shadow);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Moved down by half a unit, 1 pixel at a scale of 2, so that the inverse overlaps the
        // upper rims of the glyph and the shadow shows there.
        p.drawImage(QPointF(0, 0.5 * scale), inverse);
        // SourceIn keeps the alpha of the shape and swaps its white for a dark grey at one eighth
        // opacity.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shadow.rect(), QColor::fromRgbF(0.1f, 0.1f, 0.1f, 0.125f));
    }
    // The radius is about one logical unit in device pixels and at least 1, so a painter scaled
    // down still gets a soft edge.
    shadow = blurred(shadow, std::max(1, int(std::lround(scale))));

    QImage layer(pixelSize, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        // The gradient runs upward: stop 0, with colour a, lies on the bottom edge and b on the
        // top.
        QLinearGradient gradient(0, pixelSize.height(), 0, 0);
        gradient.setColorAt(0, a);
        gradient.setColorAt(1, b);
        p.fillRect(layer.rect(), gradient);
        p.drawImage(0, 0, shadow);
        // Covers the part of the shadow that lies outside the glyph, so only what falls inside
        // remains visible.
        p.drawImage(0, 0, inverse);
        // The clip to the glyph's alpha.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    painter.drawImage(rect, layer);
    painter.restore();
}

} // namespace QXImageAdditions
