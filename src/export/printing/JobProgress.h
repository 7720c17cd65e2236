#pragma once

#include <atomic>

// How far a long print or export job has come, and whether the user cancelled it. The job
// sets the fraction from whichever thread it runs on; the window reads it and cancels from
// the main thread.
class JobProgress
{
public:
    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

    // 0 (nothing done) to 1 (finished).
    double fraction() const { return m_fraction.load(std::memory_order_relaxed); }
    void setFraction(double fraction) { m_fraction.store(fraction, std::memory_order_relaxed); }

private:
    std::atomic<bool> m_cancelled{false};
    std::atomic<double> m_fraction{0.0};
};
