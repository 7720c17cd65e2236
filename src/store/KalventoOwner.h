#pragma once

#include "platform/Dispatch.h"

class Document;
class QObject;

// What a model object hangs under: another model object, or the Document at the top.
// A change climbs one owner per event-loop turn: each owner's valuesChanged() runs from a
// zero-delay call that a newer change cancels and schedules again, so the changes of one turn
// reach an owner once.
class KalventoOwner
{
public:
    virtual ~KalventoOwner();

    virtual void valuesChanged() = 0;
    virtual Document *document() const = 0;

    // Cancels a pending valuesChanged() on this owner, then schedules one at the next turn.
    void scheduleValuesChanged();
    bool hasPendingValuesChanged() const { return m_pendingValuesChanged != 0; }

private:
    DispatchToken m_pendingValuesChanged = 0;
};
