/*
 * Fits an image into its view's frame and draws it there; a null image or an empty target draws
 * nothing.
 */
#include "export/printing/PrinterImageView.h"

#include <QPainter>

PrinterImageView::PrinterImageView(const QRectF &frame, const QImage &image) : PrinterView(frame), m_image(image) {}

QRectF PrinterImageView::imageRect() const
{
    if (m_image.isNull())
        return QRectF();
    const QSizeF natural = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    const QSizeF bounds = frame().size();
    QSizeF size = natural;
    // A 400 x 200 image in a 200 x 200 view becomes 200 x 100.
    if (natural.width() > bounds.width() || natural.height() > bounds.height())
        size = natural.scaled(bounds, Qt::KeepAspectRatio);
    return QRectF(QPointF(0, 0), size);
}

std::unique_ptr<PrinterView> PrinterImageView::clone() const
{
    // make_unique cannot reach the protected copy constructor.
    return std::unique_ptr<PrinterView>(new PrinterImageView(*this));
}

void PrinterImageView::draw(QPainter &painter) const
{
    const QRectF target = imageRect();
    if (target.isEmpty())
        return;
    // Keeps the render hint from affecting views drawn later.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
    painter.restore();
}
