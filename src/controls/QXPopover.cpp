/*
 * Places a frameless window beside an anchor and reports when it goes away. showRelativeToRect
 * converts the anchor to global coordinates, asks placement for a position and shows the window;
 * hideEvent then emits closed once for that showing. A transient popover also receives presses
 * outside itself, which mousePressEvent turns into a close and, where it applies, a click on the
 * button under the pointer.
 */
#include "controls/QXPopover.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kGap = 4;

Qt::WindowFlags flagsFor(QXPopover::Behavior behavior)
{
    // Only a Qt::Popup receives presses outside its own rectangle, so the other two behaviours
    // stay open on such a click.
    if (behavior == QXPopover::Behavior::Transient)
        return Qt::Popup | Qt::FramelessWindowHint;
    return Qt::Tool | Qt::FramelessWindowHint;
}
} // namespace

QXPopover::QXPopover(Behavior behavior, QWidget *parent) : QWidget(parent, flagsFor(behavior)), m_behavior(behavior)
{
    // close() also deletes the popover, while a plain hide() does not. Code that keeps a pointer
    // to it should use a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // The click that closes the popover is passed on here, not by Qt.
    setAttribute(Qt::WA_NoMouseReplay);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void QXPopover::setContentView(QWidget *content)
{
    if (m_content == content)
        return;
    if (m_content)
        layout()->removeWidget(m_content);
    m_content = content;
    if (content) {
        // setParent hides a widget, hence the show() below.
        content->setParent(this);
        layout()->addWidget(content);
        content->show();
        // A size set beforehand wins; the content's own size only fills in when there is none.
        if (m_contentSize.isEmpty())
            setContentSize(content->size());
    }
}

void QXPopover::setContentSize(const QSize &size)
{
    m_contentSize = size;
    setFixedSize(size);
}

QPoint QXPopover::placement(const QRect &anchor, const QSize &size, int edge, const QRect &screen)
{
    // Centres the popover on the anchor, then pushes it back onto the screen. For an anchor at
    // 1900 of width 40, a popover 200 wide and a screen from 0 to 1920, centring gives 1820 and
    // the limit makes it 1720. The std::max keeps the upper bound from falling below the lower
    // one, which std::clamp does not allow; a popover larger than the screen starts at the low
    // edge.
    auto along = [&](int start, int length, int extent, int low, int high) {
        const int centred = start + (length - extent) / 2;
        return std::clamp(centred, low, std::max(low, high - extent));
    };
    // QRect::right() and bottom() name the last pixel inside, so 1 is added to get the end.
    const int x = along(anchor.x(), anchor.width(), size.width(), screen.left(), screen.right() + 1);
    const int y = along(anchor.y(), anchor.height(), size.height(), screen.top(), screen.bottom() + 1);
    const int below = anchor.bottom() + 1 + kGap;
    const int above = anchor.top() - kGap - size.height();
    const int right = anchor.right() + 1 + kGap;
    const int left = anchor.left() - kGap - size.width();
    // The opposite side is taken only when the wanted one does not fit and the opposite does; if
    // neither fits, the wanted side stays. On a screen 1000 high, an anchor at 900 of height 20
    // puts a popover 100 high at 924 below, which ends at 1024, so it opens above at 796.
    switch (edge) {
    case MinXEdge:
        return {left >= screen.left() || right + size.width() > screen.right() + 1 ? left : right, y};
    case MaxXEdge:
        return {right + size.width() <= screen.right() + 1 || left < screen.left() ? right : left, y};
    case MinYEdge:
        return {x, above >= screen.top() || below + size.height() > screen.bottom() + 1 ? above : below};
    default:
        return {x, below + size.height() <= screen.bottom() + 1 || above < screen.top() ? below : above};
    }
}

void QXPopover::showRelativeToRect(const QRect &rect, QWidget *view, int edge)
{
    m_anchor = view;
    // Lets closed fire again when the same popover is shown once more.
    m_closedSent = false;
    if (m_contentSize.isEmpty())
        setContentSize(sizeHint());
    QRect anchor = rect;
    QRect screen(0, 0, 1 << 20, 1 << 20);
    if (view) {
        // Without a view the rectangle is taken as global already.
        anchor = QRect(view->mapToGlobal(rect.topLeft()), rect.size());
        if (QScreen *shown = view->screen())
            screen = shown->availableGeometry();
    } else if (QScreen *primary = QGuiApplication::primaryScreen()) {
        screen = primary->availableGeometry();
    }
    move(placement(anchor, m_contentSize, edge, screen));
    show();
    raise();
    activateWindow();
}

void QXPopover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // window.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(path, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawPath(path);
}

void QXPopover::mousePressEvent(QMouseEvent *event)
{
    if (m_behavior != Behavior::Transient || rect().contains(event->position().toPoint())) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF global = event->globalPosition();
    const QPointer<QWidget> anchor = m_anchor;
    close();
    // A button elsewhere is pressed at once (its release would go to the closed popover).
    auto *button = qobject_cast<QAbstractButton *>(QApplication::widgetAt(global.toPoint()));
    // Clicking the anchor again would reopen the popover that this press has just closed.
    if (!button || button == anchor || button->window() == this || !button->isEnabled())
        return;
    // The click waits for the event loop, so this press is finished before the button's handlers
    // run. With the button as context, nothing is called if it is destroyed first.
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

void QXPopover::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!m_closedSent) {
        // Set before the signal, so a slot that hides the popover again can't cause a second one.
        m_closedSent = true;
        emit closed();
    }
}
