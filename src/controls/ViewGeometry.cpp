/*
 * Reads and moves widget frames through their geometry: each setter copies the frame, changes the
 * copy and applies it in one call. Right and bottom edges are computed as position plus size,
 * because the edge functions of QRect lie one pixel further in.
 */
#include "controls/ViewGeometry.h"

#include <QWidget>
#include <cmath>

namespace ViewGeometry {

namespace {
// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int pixels(double value)
{
    return int(std::lround(value));
}
} // namespace

double left(const QWidget *view)
{
    return view->x();
}

void setLeft(QWidget *view, double left)
{
    QRect frame = view->geometry();
    frame.moveLeft(pixels(left));
    view->setGeometry(frame);
}

double right(const QWidget *view)
{
    // For x 10 and width 100 this is 110, where QRect::right() would give 109.
    return view->x() + view->width();
}

void setRight(QWidget *view, double right)
{
    QRect frame = view->geometry();
    // Moving the left edge keeps the width, whereas QRect::setRight would stretch the frame. A
    // right edge of 110 at width 100 puts the left edge at 10.
    frame.moveLeft(pixels(right - frame.width()));
    view->setGeometry(frame);
}

double width(const QWidget *view)
{
    return view->width();
}

void setWidth(QWidget *view, double width)
{
    QRect frame = view->geometry();
    // The left edge stays put and the right edge moves. The widget's minimum and maximum size
    // still bound the result.
    frame.setWidth(pixels(width));
    view->setGeometry(frame);
}

double height(const QWidget *view)
{
    return view->height();
}

void setHeight(QWidget *view, double height)
{
    QRect frame = view->geometry();
    frame.setHeight(pixels(height));
    view->setGeometry(frame);
}

double top(const QWidget *view)
{
    return view->y();
}

void setTop(QWidget *view, double top)
{
    QRect frame = view->geometry();
    frame.moveTop(pixels(top));
    view->setGeometry(frame);
}

double bottom(const QWidget *view)
{
    return view->y() + view->height();
}

void setBottom(QWidget *view, double bottom)
{
    QRect frame = view->geometry();
    // A lower edge of 80 at height 30 gives a top of 50.
    frame.moveTop(pixels(bottom - frame.height()));
    view->setGeometry(frame);
}

QSizeF size(const QWidget *view)
{
    return view->size();
}

void setSize(QWidget *view, const QSizeF &size)
{
    QRect frame = view->geometry();
    frame.setSize(QSize(pixels(size.width()), pixels(size.height())));
    view->setGeometry(frame);
}

QPointF center(const QWidget *view)
{
    return QPointF(view->width() / 2.0, view->height() / 2.0);
}

void setCenter(QWidget *view, const QPointF &center)
{
    QRect frame = view->geometry();
    // The rounding applies to the corner, not the centre: a centre x of 50 at width 25 gives 37.5,
    // so the left edge lands on 38.
    frame.moveTopLeft(QPoint(pixels(center.x() - frame.width() / 2.0), pixels(center.y() - frame.height() / 2.0)));
    view->setGeometry(frame);
}

QPointF cornerCoordinateForType(const QWidget *view, unsigned type)
{
    const QRect bounds = view->rect();
    const double x = bounds.x();
    const double y = bounds.y();
    const double w = bounds.width();
    const double h = bounds.height();
    switch (type) {
    case 0:
        return QPointF(x, y);
    case 1:
        // The bounds start at (0, 0), so width and height serve directly as the far coordinates,
        // one past the last pixel.
        return QPointF(w, y);
    case 2:
        return QPointF(x, h);
    case 3:
        return QPointF(w, h);
    default:
        return QPointF(0, 0);
    }
}

} // namespace ViewGeometry
