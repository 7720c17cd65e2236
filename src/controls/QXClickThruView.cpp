/*
 * Finds the widget under a click among the siblings of an overlying view and moves the keyboard
 * focus to it. The two static helpers keep no state, so other overlays can use them too.
 */
#include "controls/QXClickThruView.h"

#include <QMouseEvent>

QWidget *QXClickThruView::findNextSiblingBelowEventLocation(const QWidget *view, const QPoint &location)
{
    const QWidget *superview = view ? view->parentWidget() : nullptr;
    if (!superview)
        return nullptr;
    QWidget *found = nullptr;
    // Children are in stacking order, back to front: the last hit is the frontmost.
    for (QObject *child : superview->children()) {
        auto *sibling = qobject_cast<QWidget *>(child);
        if (!sibling || sibling == view || sibling->isWindow() || !sibling->isVisible() ||
            !sibling->geometry().contains(location))
            continue;
        // childAt() expects the sibling's own coordinates and returns null over its bare area,
        // where the sibling itself is the hit.
        QWidget *hit = sibling->childAt(sibling->mapFromParent(location));
        found = hit ? hit : sibling;
    }
    return found;
}

QWidget *QXClickThruView::clickFocusTarget(QWidget *hit)
{
    QWidget *focus = hit;
    // StrongFocus and WheelFocus contain the ClickFocus bit and pass too; the result is null when
    // no ancestor takes click focus.
    while (focus && !(focus->focusPolicy() & Qt::ClickFocus))
        focus = focus->parentWidget();
    return focus;
}

void QXClickThruView::mousePressEvent(QMouseEvent *event)
{
    if (QWidget *sibling = findNextSiblingBelowEventLocation(this, mapToParent(event->position().toPoint())))
        if (QWidget *focus = clickFocusTarget(sibling))
            focus->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}
