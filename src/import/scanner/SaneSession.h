#pragma once

#include <functional>

// The one thread on which this process talks to SANE. Backends are not promised to be safe
// across threads, and finding network scanners or opening a device can take seconds, so every
// SANE call runs here, in the order posted, and never on the main thread. SANE starts with the
// first task and ends when the program ends.
class SaneSession
{
public:
    // Runs `task` on the SANE thread.
    static void post(std::function<void()> task);
    // Runs `task` on the SANE thread and waits for it (tests and shutdown).
    static void runAndWait(const std::function<void()> &task);
};
