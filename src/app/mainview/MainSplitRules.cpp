/*
 * Computes the limits of the split view's dividers and the toolbar buttons' x position.
 */
#include "app/mainview/MainSplitRules.h"

#include <cmath>

namespace MainSplitRules {

double minimumForDivider(double proposedMinimum, int divider)
{
    return proposedMinimum + (divider == 0 ? 229 : 371);
}

double maximumForDivider(double windowWidth, int divider)
{
    const double width = std::trunc(windowWidth);
    // A width of 1000.8 counts as 1000: floor(300.3) = 300 for the first divider, 629 for the
    // others.
    return divider == 0 ? std::floor(width / 3.33) : width - 371;
}

int alignedToolbarButtonX(double toolbarButtonViewOriginX, double firstPaneWidth)
{
    return int(std::floor(toolbarButtonViewOriginX + firstPaneWidth - 180));
}

} // namespace MainSplitRules
