#pragma once

#include <QtGlobal>
#include <functional>

class QObject;

// Calls on the main queue.
//
// dispatchAfter() keeps one ordered queue of delayed calls, keyed by (due time, order of
// scheduling), driven by one timer on the main thread:
// - calls that fall due at the same moment run in the order in which they were scheduled (the
//   import roads rely on it: an import runs before the save that follows it);
// - a call due earlier runs before one due later, even when it was scheduled afterwards;
// - a zero delay runs at the next turn of the event loop, never inside dispatchAfter();
// - a call that a running call schedules runs at a later turn, never in the same pass;
// - a call that opens a nested event loop (a modal dialog) does not hold up the calls after it.
// Calls may be scheduled from any thread; they always run on the main thread. Nothing runs
// before the application object exists, and pending calls are dropped when it is destroyed.
//
// Time comes from Clock. Under a TestClock only advance() moves time: it runs what falls due
// within the span, in order; zero-delay calls still run at the next event-loop turn (Clock.h).
using DispatchToken = quint64;

// Schedules `fn` `seconds` from now (negative counts as zero). Answers the token for
// cancelDispatch(), or 0 when the call was refused (no function, or the application is gone).
DispatchToken dispatchAfter(double seconds, std::function<void()> fn);
// The same; the call is dropped if `context` (when not null) is destroyed before it runs.
DispatchToken dispatchAfter(double seconds, const QObject *context, std::function<void()> fn);
// Removes a pending call; false when it already ran, is running or never existed.
bool cancelDispatch(DispatchToken token);
// Number of delayed calls still waiting (tests).
int pendingDispatchCount();

// Runs `fn` on the main thread and waits for it (at once when already there). While the main
// thread waits in QXDispatch::waitUntilIdle() it still answers these calls. After the
// application object is gone the call is skipped.
void dispatchSyncMain(const std::function<void()> &fn);
// Runs `fn` on the main thread at the next turn of its event loop, without waiting: a zero-delay
// dispatchAfter(), so it keeps its place among the delayed calls.
void dispatchAsyncMain(std::function<void()> fn);
