/*
 * Takes file drags for a delegate and forwards mouse and wheel input to the widgets it lies over.
 * On the drag side, the answer given on entering is kept in m_entered, repeated for each move and
 * cleared by the drop, while m_highlighted decides whether the frame is painted. On the mouse
 * side, a press or double click picks m_mouseTarget, and the following moves and releases go to
 * that same widget even when the pointer has left it.
 */
#include "controls/QXDragAndDropView.h"

#include "controls/QXClickThruView.h"

#include "platform/LocalFiles.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

QXDragAndDropView::QXDragAndDropView(QWidget *parent) : QWidget(parent)
{
    setAcceptDrops(true);
}

bool QXDragAndDropView::isFromLists(const QObject *source) const
{
    // The source may be a widget inside a list rather than the list itself, so its whole chain of
    // parents is searched.
    for (const QObject *object = source; object; object = object->parent()) {
        if ((m_documentsTableView && object == m_documentsTableView) ||
            (m_groupsTableView && object == m_groupsTableView))
            return true;
    }
    return false;
}

void QXDragAndDropView::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

Qt::DropAction QXDragAndDropView::draggingEntered(const QObject *source, const QMimeData *data,
                                                  Qt::DropActions possible)
{
    if (isFromLists(source))
        return Qt::IgnoreAction;
    if (!data || !data->hasFormat(fileNamesType()))
        return Qt::IgnoreAction;
    // Only a drag that the zone takes lights it up: Qt tells no other one when it leaves.
    if (source != this)
        setHighlighted(true);
    // Link wins when the source offers both link and copy. A drag that offers only a move is
    // refused, and the highlight set just above is taken back.
    if (possible & Qt::LinkAction)
        return Qt::LinkAction;
    if (possible & Qt::CopyAction)
        return Qt::CopyAction;
    setHighlighted(false);
    return Qt::IgnoreAction;
}

void QXDragAndDropView::draggingExited()
{
    setHighlighted(false);
}

bool QXDragAndDropView::performDragOperation(const QObject *source, const QMimeData *data)
{
    if (isFromLists(source))
        return false;
    setHighlighted(false);
    if (data && data->hasFormat(fileNamesType()) && m_delegate)
        m_delegate->viewReceivedDroppedFiles(this, LocalFiles::pathsFromUriList(data->data(fileNamesType())));
    return true;
}

void QXDragAndDropView::dragEnterEvent(QDragEnterEvent *event)
{
    m_entered = draggingEntered(event->source(), event->mimeData(), event->possibleActions());
    if (m_entered == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(m_entered);
    event->accept();
}

void QXDragAndDropView::dragMoveEvent(QDragMoveEvent *event)
{
    // Each move needs its own answer; the one from entering is reused, so the data is not examined
    // again while the pointer travels.
    if (m_entered == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(m_entered);
    event->accept();
}

void QXDragAndDropView::dragLeaveEvent(QDragLeaveEvent *event)
{
    draggingExited();
    event->accept();
}

void QXDragAndDropView::dropEvent(QDropEvent *event)
{
    // The file manager may free the data once the drop returns: the paths are read at once.
    if (performDragOperation(event->source(), event->mimeData())) {
        // A drop with no accepted action stored from entering is answered as a copy.
        event->setDropAction(m_entered == Qt::IgnoreAction ? Qt::CopyAction : m_entered);
        event->accept();
    } else {
        event->ignore();
    }
    // Back to refusal, so that this drag's answer does not outlive it.
    m_entered = Qt::IgnoreAction;
}

void QXDragAndDropView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_highlighted)
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // A 4-point line centred 2 points in from the edges (its outer side on them).
    painter.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
}

QWidget *QXDragAndDropView::findNextSiblingBelowEventLocation(const QPoint &location) const
{
    return QXClickThruView::findNextSiblingBelowEventLocation(this, location);
}

void QXDragAndDropView::passOn(QMouseEvent *event, QWidget *target)
{
    if (!target)
        return;
    // Only the local position differs in the copy. Going through global coordinates works however
    // deeply the target is nested.
    QMouseEvent copy(event->type(), target->mapFromGlobal(event->globalPosition()), event->scenePosition(),
                     event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                     event->pointingDevice());
    QApplication::sendEvent(target, &copy);
    // The target's verdict becomes this event's: when the target ignores it, Qt goes on to offer
    // the original to this view's parent.
    event->setAccepted(copy.isAccepted());
}

void QXDragAndDropView::mousePressEvent(QMouseEvent *event)
{
    // The target is held in a QPointer, so if it is destroyed before the release, the remaining
    // events are simply not passed on.
    m_mouseTarget = findNextSiblingBelowEventLocation(mapToParent(event->position().toPoint()));
    if (QWidget *focus = QXClickThruView::clickFocusTarget(m_mouseTarget))
        focus->setFocus(Qt::MouseFocusReason);
    passOn(event, m_mouseTarget);
}

void QXDragAndDropView::mouseMoveEvent(QMouseEvent *event)
{
    passOn(event, m_mouseTarget);
}

void QXDragAndDropView::mouseReleaseEvent(QMouseEvent *event)
{
    passOn(event, m_mouseTarget);
    // On a release, buttons() no longer includes the button just let go. With left and right held,
    // releasing the left one keeps the target, and releasing the right one then clears it.
    if (!event->buttons())
        m_mouseTarget = nullptr;
}

void QXDragAndDropView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends a double click in place of the second press, and the first release has already
    // cleared the target, so it is looked up again.
    m_mouseTarget = findNextSiblingBelowEventLocation(mapToParent(event->position().toPoint()));
    passOn(event, m_mouseTarget);
}

void QXDragAndDropView::wheelEvent(QWheelEvent *event)
{
    // Wheel events need no press before them, so each finds its own target instead of using
    // m_mouseTarget. With nothing beneath, ignoring the event lets Qt offer it to the parent.
    QWidget *target = findNextSiblingBelowEventLocation(mapToParent(event->position().toPoint()));
    if (!target) {
        event->ignore();
        return;
    }
    QWheelEvent copy(target->mapFromGlobal(event->globalPosition()), event->globalPosition(), event->pixelDelta(),
                     event->angleDelta(), event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                     event->source(), event->pointingDevice());
    QApplication::sendEvent(target, &copy);
    event->setAccepted(copy.isAccepted());
}
