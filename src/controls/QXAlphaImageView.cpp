#include "controls/QXAlphaImageView.h"

#include "controls/ViewAlpha.h"

#include <QEvent>

QXAlphaImageView::QXAlphaImageView(QWidget *parent) : QLabel(parent)
{
    ViewAlpha::setAlphaValue(this, alpha());
}

double QXAlphaImageView::alpha() const
{
    return qBound(0.0, property("alpha").toDouble(), 1.0);
}

bool QXAlphaImageView::event(QEvent *event)
{
    // The layout sets its attributes after construction: take them up once they are there.
    if (event->type() == QEvent::DynamicPropertyChange || event->type() == QEvent::Polish)
        ViewAlpha::setAlphaValue(this, alpha());
    return QLabel::event(event);
}
