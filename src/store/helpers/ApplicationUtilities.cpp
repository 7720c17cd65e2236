#include "store/helpers/ApplicationUtilities.h"

bool isElCapitanAndAbove()
{
    // The test stood for a window-system version that every supported system exceeds.
    return true;
}
