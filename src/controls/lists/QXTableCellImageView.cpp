/*
 * Paints one image at the widget's current size. The setters only store their value and schedule a
 * repaint; each paintEvent() scales afresh from m_image, so a resize leaves no outdated copy
 * behind.
 */
#include "controls/lists/QXTableCellImageView.h"

#include "controls/QXImageAdditions.h"
#include "controls/lists/QXTableView.h"

#include <QPainter>

QXTableCellImageView::QXTableCellImageView(QWidget *parent) : QWidget(parent) {}

void QXTableCellImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void QXTableCellImageView::setBackgroundStyle(qint64 style)
{
    m_backgroundStyle = style;
    update();
}

QWidget *QXTableCellImageView::tableRowView() const
{
    for (QWidget *view = parentWidget(); view; view = view->parentWidget()) {
        if (qobject_cast<QXTableView *>(view))
            return view;
    }
    return nullptr;
}

void QXTableCellImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QImage scaled = QXImageAdditions::imageByScalingProportionallyToSize(m_image, size());
    if (scaled.isNull())
        return;
    // The tint goes on the scaled copy and m_image keeps its colours, so a return to style 0 shows
    // them again.
    if (m_backgroundStyle != 0)
        scaled = QXImageAdditions::tintedImageWithColor(scaled, Qt::white);
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(rect(), scaled);
}
