#pragma once

#include <QPointF>
#include <QSizeF>

class QWidget;

// A view's frame by edge, in its parent's coordinates (y grows downward, as everywhere in
// Qt). Every setter changes only the named quantity and sets the frame once; frames are
// whole pixels, so values are rounded.
namespace ViewGeometry {

double left(const QWidget *view);
void setLeft(QWidget *view, double left);
// x + width; setting it moves the view so that its right edge lies there.
double right(const QWidget *view);
void setRight(QWidget *view, double right);
double width(const QWidget *view);
void setWidth(QWidget *view, double width);
double height(const QWidget *view);
void setHeight(QWidget *view, double height);
// The upper edge (y) and the lower edge (y + height); setBottom moves the view so that its
// lower edge lies there. Each getter reads back what its setter set.
double top(const QWidget *view);
void setTop(QWidget *view, double top);
double bottom(const QWidget *view);
void setBottom(QWidget *view, double bottom);
QSizeF size(const QWidget *view);
void setSize(QWidget *view, const QSizeF &size);
// (width / 2, height / 2): the centre in the view's own coordinates.
QPointF center(const QWidget *view);
// Moves the view, keeping its size, so that its centre lies at `center` in the parent.
void setCenter(QWidget *view, const QPointF &center);

// A corner of the bounds: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right; any other
// type gives (0, 0).
QPointF cornerCoordinateForType(const QWidget *view, unsigned type);

} // namespace ViewGeometry
