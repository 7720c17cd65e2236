#include "app/WindowCascade.h"

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {
// The archive windows placed so far, the last one opened at the end.
QList<QPointer<QWidget>> &placedWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

QWidget *lastVisibleWindowBefore(const QWidget *window)
{
    QList<QPointer<QWidget>> &windows = placedWindows();
    windows.removeAll(QPointer<QWidget>());
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (*it != window && (*it)->isVisible())
            return *it;
    return nullptr;
}

// What the window manager adds around a shown window. Before any archive window has been
// shown it is unknown; a usual title bar and border keep the first window inside all the same.
QMargins frameMargins(const QWidget *window)
{
    if (!window)
        return QMargins(4, 32, 4, 4);
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}
} // namespace

QRect WindowCascade::nextFrame(const QRect &previous, const QSize &size, const QRect &available)
{
    QRect frame(QPoint(0, 0), available.isEmpty() ? size : size.boundedTo(available.size()));
    if (available.isEmpty()) {
        frame.moveTopLeft(previous.isEmpty() ? QPoint(0, 0) : previous.topLeft() + QPoint(step, step));
        return frame;
    }
    if (previous.isEmpty()) {
        frame.moveCenter(available.center());
        return frame;
    }
    QPoint origin = previous.topLeft() + QPoint(step, step);
    if (origin.x() + frame.width() - 1 > available.right() || origin.x() < available.left())
        origin.setX(available.left());
    if (origin.y() + frame.height() - 1 > available.bottom() || origin.y() < available.top())
        origin.setY(available.top());
    frame.moveTopLeft(origin);
    return frame;
}

void WindowCascade::placeNewWindow(QWidget *window)
{
    if (!window)
        return;
    const QWidget *previous = lastVisibleWindowBefore(window);
    const QScreen *screen = previous && previous->screen() ? previous->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // Before its first showing a window's frame is unknown; the previous window's is alike.
    const QMargins margins = frameMargins(previous);
    const QRect frame =
        nextFrame(previous ? previous->frameGeometry() : QRect(), window->size().grownBy(margins), available);
    window->resize(frame.size().shrunkBy(margins).expandedTo(window->minimumSize()));
    window->move(frame.topLeft());
    placedWindows().removeAll(QPointer<QWidget>(window));
    placedWindows().append(window);
}
