/*
 * Covers its whole rectangle with opaque white; the stored kind does not affect the drawing.
 */
#include "controls/lists/QXZelvarTableCellWhiteView.h"

#include <QPainter>

QXZelvarTableCellWhiteView::QXZelvarTableCellWhiteView(QWidget *parent) : QWidget(parent) {}

void QXZelvarTableCellWhiteView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
