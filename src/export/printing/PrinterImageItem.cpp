/*
 * Sizes the view of an image item by the image's height and leaves fitting it to the page to the
 * view.
 */
#include "export/printing/PrinterImageItem.h"

#include "export/printing/PrinterImageView.h"

std::unique_ptr<PrinterView> PrinterImageItem::viewForWidth(double pageWidth, PrinterTextMeasure *) const
{
    // 300 pixels at a ratio of 2 give 150 points.
    const double imageHeight = m_image.isNull() ? 0 : m_image.height() / m_image.devicePixelRatio();
    return std::make_unique<PrinterImageView>(QRectF(leftMargin(), 0, viewWidth(pageWidth), imageHeight), m_image);
}

std::vector<std::unique_ptr<PrinterItem>> PrinterImageItem::splitToFit(double, double, double) const
{
    // Empty means uncuttable, so the page limits the view's height instead.
    return {};
}
