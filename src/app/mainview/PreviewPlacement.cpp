#include "app/mainview/PreviewPlacement.h"

#include <algorithm>

namespace {
int clampedStart(int start, int length, int areaStart, int areaLength)
{
    return std::clamp(start, areaStart, areaStart + std::max(0, areaLength - length));
}
} // namespace

QRect PreviewPlacement::frameBeside(const QRect &anchor, const QSize &size, const QRect &available)
{
    if (available.isEmpty())
        return QRect(anchor.isEmpty() ? QPoint(0, 0) : anchor.topRight() + QPoint(gap, 0), size);
    QSize fitted = size.boundedTo(available.size());
    QRect frame(QPoint(0, 0), fitted);
    if (anchor.isEmpty()) {
        frame.moveCenter(available.center());
        return frame;
    }
    const int roomRight = available.right() - anchor.right() - gap;
    const int roomLeft = anchor.left() - available.left() - gap;
    // Narrower beside the window rather than over it, as long as it stays a useful size.
    const int widerRoom = std::max(roomLeft, roomRight);
    if (widerRoom < fitted.width() && widerRoom >= minimumWidth)
        fitted.setWidth(widerRoom);
    frame.setSize(fitted);
    int x;
    if (roomRight >= fitted.width())
        x = anchor.right() + 1 + gap;
    else if (roomLeft >= fitted.width())
        x = anchor.left() - gap - fitted.width();
    else // no side has room: over the archive window's wider side, inside the screen
        x = roomRight >= roomLeft ? available.right() + 1 - fitted.width() : available.left();
    frame.moveTo(clampedStart(x, fitted.width(), available.left(), available.width()),
                 clampedStart(anchor.top(), fitted.height(), available.top(), available.height()));
    return frame;
}
