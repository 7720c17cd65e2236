#include "controls/ApplicationUtilities.h"

#include <cmath>

namespace ApplicationUtilities {

bool isYosemiteAndAbove(double toolkitVersionNumber)
{
    return std::floor(toolkitVersionNumber) > 1265.0;
}

bool isYosemiteAndAbove()
{
    // Every Qt 6 toolkit counts as the modern one.
    return true;
}

} // namespace ApplicationUtilities
