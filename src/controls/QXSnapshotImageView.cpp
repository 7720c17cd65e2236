/*
 * Keeps one pixmap and draws it over the view's whole rectangle at each repaint, without
 * preserving its proportions; with no pixmap it paints nothing.
 */
#include "controls/QXSnapshotImageView.h"

#include <QPainter>

QXSnapshotImageView::QXSnapshotImageView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void QXSnapshotImageView::setImage(const QPixmap &image)
{
    m_image = image;
    update();
}

void QXSnapshotImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_image);
}
