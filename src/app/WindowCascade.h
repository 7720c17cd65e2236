#pragma once

#include <QRect>

class QWidget;

// Where a new archive window opens: the first in the middle of the screen, each further one a
// step below and right of the one opened before it, all inside the screen's available area
// (past its edge the row starts again at the area's top or left).
class WindowCascade
{
public:
    static constexpr int step = 28;

    // Places `window` (not shown yet) and remembers it as the one to follow next time.
    static void placeNewWindow(QWidget *window);

    // The frame that follows `previous` for a frame of `size` (both including the window
    // manager's frame); an empty `previous` centres it.
    static QRect nextFrame(const QRect &previous, const QSize &size, const QRect &available);
};
