#pragma once

class QSplitter;

namespace SplitViewAnimation {
// Resizes the pane at `index` over 0.5 s to `dimension` (its width when the panes lie side by
// side, else its height); the neighbouring pane takes up the difference. Returns when the
// animation has run, or at once with "prefs_DisableAnimation" or a hidden split view. An index
// that names no pane does nothing.
void animateView(QSplitter *splitter, int index, double dimension);
} // namespace SplitViewAnimation
