#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

// The timing helpers every benchmark shares: one run's time, and the best of several, which
// is what a benchmark compares on a shared, noisy machine.
namespace BenchTiming {

template<typename Work>
double secondsOf(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

template<typename Work>
double millisecondsOf(Work &&work)
{
    return secondsOf(std::forward<Work>(work)) * 1e3;
}

// The best of `runs` runs in seconds; after `budgetSeconds` no further run starts (the first
// always runs).
template<typename Work>
double bestSecondsOf(int runs, Work &&work, double budgetSeconds = std::numeric_limits<double>::infinity())
{
    double best = std::numeric_limits<double>::infinity();
    QElapsedTimer total;
    total.start();
    for (int run = 0; run < runs && (run == 0 || double(total.elapsed()) / 1e3 < budgetSeconds); ++run)
        best = std::min(best, secondsOf(work));
    return best;
}

template<typename Work>
double bestMillisecondsOf(int runs, Work &&work, double budgetSeconds = std::numeric_limits<double>::infinity())
{
    return bestSecondsOf(runs, std::forward<Work>(work), budgetSeconds) * 1e3;
}

// Two sides that each answer their own time in seconds run `rounds` times, taking turns, and
// keep their best: {ours, baseline}.
template<typename Ours, typename Baseline>
std::pair<double, double> bestOfAlternating(int rounds, Ours &&ours, Baseline &&baseline)
{
    double oursBest = std::numeric_limits<double>::infinity();
    double baselineBest = std::numeric_limits<double>::infinity();
    for (int round = 0; round < rounds; ++round) {
        baselineBest = std::min(baselineBest, baseline());
        oursBest = std::min(oursBest, ours());
    }
    return {oursBest, baselineBest};
}

// The median of measured runs by `timeOf(run)` (of an even number, the upper of the middle two).
template<typename Run, typename TimeOf>
Run medianOf(std::vector<Run> runs, TimeOf &&timeOf)
{
    std::sort(runs.begin(), runs.end(), [&](const Run &a, const Run &b) { return timeOf(a) < timeOf(b); });
    return runs[runs.size() / 2];
}

} // namespace BenchTiming
