#pragma once

// Version tests that pick the timing curve of the view animations.
namespace ApplicationUtilities {
// YES when the floor of the toolkit version number is greater than 1265.
bool isYosemiteAndAbove(double toolkitVersionNumber);
// The toolkit we run on always has the modern animation curves.
bool isYosemiteAndAbove();
} // namespace ApplicationUtilities
