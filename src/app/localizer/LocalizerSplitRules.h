#pragma once

// Where the localisation editor's divider may go: the list of rows keeps at least 229 points,
// the editing pane at least 529. Positions are x coordinates in points.
namespace LocalizerSplitRules {
// The proposed minimum + 229 for the first divider, + 529 for every other.
double minimumForDivider(double proposedMinimum, int divider);
// The window's width − 529, cut to a whole number; 229 less for every divider but the first.
double maximumForDivider(double windowWidth, int divider);
} // namespace LocalizerSplitRules
