/*
 * Computes how far the editor's divider may move to either side.
 */
#include "app/localizer/LocalizerSplitRules.h"

#include <cmath>

namespace LocalizerSplitRules {

double minimumForDivider(double proposedMinimum, int divider)
{
    return proposedMinimum + (divider == 0 ? 229 : 529);
}

double maximumForDivider(double windowWidth, int divider)
{
    // A width of 1000.5 gives 471 for the first divider and 242 for others.
    const double maximum = std::trunc(windowWidth - 529);
    return divider == 0 ? maximum : maximum - 229;
}

} // namespace LocalizerSplitRules
