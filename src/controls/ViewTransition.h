#pragma once

#include <QRectF>
#include <functional>

class QWidget;

// The zoom transition: replaces one view by another inside their common parent, the
// container. Two snapshot pictures zoom and fade over each other; the live views are not
// animated. Zoom kind 0 zooms in (both pictures grow), 1 zooms out (both shrink); any other
// kind grows the new picture out of the origin and collapses the old one into it.
namespace ViewTransition {

constexpr unsigned kZoomIn = 0;
constexpr unsigned kZoomOut = 1;

// Where the new view's picture starts, in the container's coordinates.
QRectF zoomStartRect(unsigned zoomKind, const QSizeF &containerSize);
// Where the old view's picture ends; `oldSize` is the old view's size at the start.
QRectF zoomEndRect(unsigned zoomKind, const QSizeF &containerSize, const QSizeF &oldSize);

// Replaces `oldView` by `newView` in oldView's parent over `duration` seconds (0 when
// "prefs_DisableAnimation" is set). The new view takes the old view's frame and, when the
// container's layout held the old view, its place in that layout. The old view leaves the
// container without a parent: it is the caller's to keep or delete. `completion` runs once,
// after the new view is in place; at once when either view is missing or the old view has
// no parent.
void transitionFromView(QWidget *oldView, QWidget *newView, unsigned zoomKind, double duration,
                        std::function<void()> completion = {});
// The same with `view` as the old view.
void transitionToView(QWidget *view, QWidget *newView, unsigned zoomKind, double duration,
                      std::function<void()> completion = {});

// Schedules a repaint of `view` and of every view below it.
void setNeedsDisplaySubviews(QWidget *view);

} // namespace ViewTransition
