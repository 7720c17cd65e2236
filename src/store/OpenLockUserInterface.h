#pragma once

#include "store/Document.h"

// What reading an archive that is open elsewhere needs from the program around it: the
// question whether to take the lock over, and the end of the program when the user would
// rather quit. The shell implements it and gives it to the document controller; the store
// decides neither.
class OpenLockUserInterface
{
public:
    virtual ~OpenLockUserInterface() = default;

    virtual Document::LockAnswer askToTakeOverOpenLock(const Document::LockAlert &alert) = 0;
    // The user chose to quit: the program ends 0.35 s from now.
    virtual void delayedQuit() = 0;
};
