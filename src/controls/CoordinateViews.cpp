/*
 * Keeps content smaller than the viewport at its top-left corner.
 */
#include "controls/CoordinateViews.h"

QXClipView::QXClipView(QWidget *parent) : QScrollArea(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}
