#pragma once

// Where the main split view's dividers may go and where the toolbar buttons follow them.
// Positions are x coordinates in pixels.
namespace MainSplitRules {
// The proposed minimum + 229 for the first divider, + 371 for every other.
double minimumForDivider(double proposedMinimum, int divider);
// From the window's width, truncated to a whole number: floor(W / 3.33) for the first
// divider, W − 371 for every other.
double maximumForDivider(double windowWidth, int divider);
// The toolbar buttons keep their laid-out distance from the first pane's right edge.
int alignedToolbarButtonX(double toolbarButtonViewOriginX, double firstPaneWidth);
} // namespace MainSplitRules
