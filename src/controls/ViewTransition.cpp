/*
 * Swaps the live views at the start and lets two pictures laid over the container play the change.
 * The new view is placed, laid out and grabbed, then made transparent; the old view is grabbed and
 * detached once its picture covers it. When the animation group ends, the new view becomes opaque,
 * the pictures are deleted and the caller's completion runs. Any of these widgets may be deleted
 * in the meantime, so the final step holds them through guarded pointers.
 */
#include "controls/ViewTransition.h"

#include "controls/ApplicationUtilities.h"
#include "controls/QXAnimationGroup.h"
#include "controls/QXSnapshotImageView.h"
#include "controls/ViewAlpha.h"
#include "platform/Dispatch.h"

#include <QCoreApplication>
#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace ViewTransition {

QRectF zoomStartRect(unsigned zoomKind, const QSizeF &containerSize)
{
    const qreal w = containerSize.width();
    const qreal h = containerSize.height();
    const qreal dw = w / 20.0;
    const qreal dh = h / 20.0;
    switch (zoomKind) {
    case kZoomIn:
        // The margin is a twentieth of the container on each side: 400 x 300 gives (20, 15) with
        // size 360 x 270, which then grows to the full container.
        return QRectF(dw, dh, w - 2 * dw, h - 2 * dh);
    case kZoomOut:
        // For 400 x 300 this is (-20, -15) with size 440 x 330, so the picture starts beyond the
        // container's edges and shrinks to fit.
        return QRectF(-dw, -dh, w + 2 * dw, h + 2 * dh);
    default:
        return QRectF();
    }
}

QRectF zoomEndRect(unsigned zoomKind, const QSizeF &containerSize, const QSizeF &oldSize)
{
    const qreal dw = containerSize.width() / 20.0;
    const qreal dh = containerSize.height() / 20.0;
    switch (zoomKind) {
    case kZoomIn:
        // The margins come from the container but the size from the old view. If both are 400 x
        // 300, the picture ends at (-20, -15) with size 440 x 330.
        return QRectF(-dw, -dh, oldSize.width() + 2 * dw, oldSize.height() + 2 * dh);
    case kZoomOut:
        return QRectF(dw, dh, oldSize.width() - 2 * dw, oldSize.height() - 2 * dh);
    default:
        return QRectF();
    }
}

void transitionFromView(QWidget *oldView, QWidget *newView, unsigned zoomKind, double duration,
                        std::function<void()> completion)
{
    QWidget *container = oldView ? oldView->parentWidget() : nullptr;
    if (!oldView || !newView || !container || oldView == newView) {
        if (completion)
            completion();
        return;
    }

    // The new view goes in at the old one's frame, and in its place in the container's layout.
    if (newView->parentWidget() != container)
        newView->setParent(container);
    newView->setGeometry(oldView->geometry());
    // replaceWidget returns the old view's layout item, which the caller must delete, or null when
    // the layout does not hold the view.
    if (QLayout *layout = container->layout())
        delete layout->replaceWidget(oldView, newView);
    newView->show();
    // The picture must show the new view laid out at its final size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QPixmap newPicture = newView->grab();
    // Comes after the grab, so that the picture shows the view opaque. The view itself stays in
    // the layout, unseen, until the pictures are done.
    ViewAlpha::setAlphaValue(newView, 0.0);

    const QSizeF containerSize = container->size();
    const QRect oldEnd = zoomEndRect(zoomKind, containerSize, oldView->size()).toRect();
    auto *newSnapshot = new QXSnapshotImageView(container);
    newSnapshot->setGeometry(zoomStartRect(zoomKind, containerSize).toRect());
    ViewAlpha::setAlphaValue(newSnapshot, 0.0);
    newSnapshot->setImage(newPicture);

    auto *oldSnapshot = new QXSnapshotImageView(container);
    oldSnapshot->setGeometry(oldView->geometry());
    oldSnapshot->setImage(oldView->grab());

    // From the bottom: the new view (invisible), the old picture, the new picture.
    oldSnapshot->show();
    oldSnapshot->raise();
    newSnapshot->show();
    newSnapshot->raise();
    // Removing the parent also hides the view, so this waits until its frame and picture have been
    // taken and the picture stands in its place.
    oldView->setParent(nullptr);

    const double seconds = QXAnimationGroup::animationDisabled() ? 0.0 : duration;
    const QEasingCurve curve = ApplicationUtilities::isYosemiteAndAbove() ? QXAnimationGroup::easeInEaseOut()
                                                                          : QXAnimationGroup::defaultCurve();
    const QPointer<QWidget> oldPtr = oldView;
    const QPointer<QWidget> newPtr = newView;
    const QPointer<QWidget> containerPtr = container;
    const QPointer<QXSnapshotImageView> oldSnapPtr = oldSnapshot;
    const QPointer<QXSnapshotImageView> newSnapPtr = newSnapshot;

    QXAnimationGroup::run(
        container, seconds, curve,
        [&](QXAnimationGroup &group) {
            group.animateAlpha(oldSnapshot, 0.0);
            group.animateFrame(oldSnapshot, oldEnd);
            group.animateFrame(newSnapshot, container->rect());
            group.animateAlpha(newSnapshot, 1.0);
            // If the new view is deleted before this runs, the guarded pointer is null and the
            // call does nothing.
            dispatchAfter(0, newView, [newPtr] { setNeedsDisplaySubviews(newPtr); });
        },
        [oldPtr, newPtr, containerPtr, oldSnapPtr, newSnapPtr, completion = std::move(completion)] {
            if (newPtr) {
                // The live view turns opaque before the pictures go, so the container has no
                // moment without content.
                ViewAlpha::setAlphaValue(newPtr, 1.0);
                newPtr->raise();
            }
            // The pictures are children of the container and may have been deleted with it; the
            // pointer is then null and delete has no effect.
            delete oldSnapPtr.data();
            delete newSnapPtr.data();
            // The old view already left the container at the start, so this acts only if it was
            // put back there during the animation.
            if (oldPtr && containerPtr && oldPtr->parentWidget() == containerPtr)
                oldPtr->setParent(nullptr);
            if (completion)
                completion();
        });
}

void transitionToView(QWidget *view, QWidget *newView, unsigned zoomKind, double duration,
                      std::function<void()> completion)
{
    transitionFromView(view, newView, zoomKind, duration, std::move(completion));
}

void setNeedsDisplaySubviews(QWidget *view)
{
    if (!view)
        return;
    // update() merely queues a paint event; the recursion over direct children then reaches every
    // level below.
    view->update();
    const auto children = view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        setNeedsDisplaySubviews(child);
}

} // namespace ViewTransition
