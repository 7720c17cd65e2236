#pragma once

// Whether the system offers what the program needs from its window system; every system
// we run on does.
bool isElCapitanAndAbove();
