#pragma once

#include <QRect>

// Where the preview window goes: beside the archive window (right when there is room, else
// left, made narrower when neither side has room for all of it), never past the screen's
// available area, and no larger than that area.
class PreviewPlacement
{
public:
    static constexpr int gap = 8;
    // Below this width the preview goes over the archive window instead of beside it.
    static constexpr int minimumWidth = 400;

    // The frame for a window of `size` next to `anchor`, both in screen coordinates. An empty
    // `anchor` centres the frame in `available`.
    static QRect frameBeside(const QRect &anchor, const QSize &size, const QRect &available);
};
