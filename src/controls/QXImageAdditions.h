#pragma once

#include <QImage>
#include <QRectF>

class QColor;
class QPainter;
class QPixmap;
class QWidget;

// Copies and drawings of images for the control kit's template glyphs and list cells.
namespace QXImageAdditions {

// A copy of the same size in which `color` covers the whole image with source-atop: the copy
// keeps the image's alpha everywhere and takes the tint as its colour (a translucent tint
// lies over the image's own colour).
QImage tintedImageWithColor(const QImage &image, const QColor &color);
QPixmap tintedImageWithColor(const QPixmap &image, const QColor &color);

// Where an image of `imageSize` is drawn when scaled to fit `targetSize`, centred along the
// axis that has room to spare.
QRectF proportionalRect(const QSizeF &imageSize, const QSizeF &targetSize);
// A transparent image of `targetSize` holding `image` scaled to fit and centred; a null image
// when `image` holds nothing.
QImage imageByScalingProportionallyToSize(const QImage &image, const QSize &targetSize);

// Draws `glyph`, a template (dark shapes on transparency), into `rect` of the painter with the
// engraved look: a white edge below, a vertical grey gradient (the view's highlight colour
// when highlighted) and a soft inner shadow along the upper edges; dimmed when disabled.
// `view` (may be null) gives the palette for the highlight colour.
void drawAsTemplateInRect(QPainter &painter, const QImage &glyph, const QRectF &rect, const QWidget *view,
                          bool highlighted, bool enabled);

} // namespace QXImageAdditions
