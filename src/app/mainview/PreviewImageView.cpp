/*
 * Paints one image centred in the widget and keeps the scaled pixels for the next paint. setImage
 * discards them, and paintEvent makes new ones when the needed size in device pixels differs.
 */
#include "app/mainview/PreviewImageView.h"

#include <QPainter>

PreviewImageView::PreviewImageView(QWidget *parent) : QWidget(parent)
{
    // The layout may give the view any size; the image's size never drives the window's.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void PreviewImageView::setImage(const QImage &image)
{
    m_image = image;
    m_scaled = QImage();
    update();
}

QRect PreviewImageView::fittedRect(const QSize &image, const QRect &room)
{
    if (image.isEmpty() || room.isEmpty())
        return QRect();
    QSize size = image;
    if (size.width() > room.width() || size.height() > room.height())
        size = image.scaled(room.size(), Qt::KeepAspectRatio);
    // Integer scaling can lose a side: 4000 by 1 fitted into 400 by 400 gives 400 by 0, raised
    // here to 400 by 1.
    size = size.expandedTo(QSize(1, 1));
    QRect fitted(QPoint(0, 0), size);
    fitted.moveCenter(room.center());
    return fitted;
}

QRect PreviewImageView::fittedRect() const
{
    return fittedRect(m_image.size(), rect());
}

void PreviewImageView::paintEvent(QPaintEvent *)
{
    const QRect target = fittedRect();
    if (target.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // At a ratio of 2, a 300 by 200 target needs 600 by 400 pixels.
    const QSize pixels = (QSizeF(target.size()) * ratio).toSize();
    if (m_scaled.size() != pixels)
        m_scaled =
            pixels == m_image.size() ? m_image : m_image.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_scaled.setDevicePixelRatio(ratio);
    QPainter painter(this);
    painter.drawImage(target.topLeft(), m_scaled);
}
