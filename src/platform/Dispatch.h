#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QObject;

// Delayed calls on the main queue. Calls that fall due at the same moment run in the order
// in which they were scheduled (the import roads rely on it: an import runs before the save
// that follows it). A zero delay runs at the next turn of the event loop. Time comes from
// Clock, so tests drive it with a test clock.
using DispatchToken = quint64;

// `context`, when given, cancels the call if it is destroyed first.
DispatchToken dispatchAfter(double seconds, std::function<void()> fn);
DispatchToken dispatchAfter(double seconds, const QObject *context, std::function<void()> fn);
// Removes a pending call; false when it already ran or never existed.
bool cancelDispatch(DispatchToken token);
// Runs `fn` on the main thread and waits for it (at once when already there).
void dispatchSyncMain(const std::function<void()> &fn);
// Runs `fn` on the main thread at the next turn of its event loop, without waiting.
void dispatchAsyncMain(std::function<void()> fn);
