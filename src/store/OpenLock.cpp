/*
 * Copies the lock between a Document and an OpenLock value.
 */
#include "store/OpenLock.h"

#include "store/Document.h"

OpenLock OpenLock::of(const Document &document)
{
    return {document.host(), document.isAlreadyOpen()};
}

OpenLock OpenLock::thisComputer()
{
    return {Document::thisComputerLockText(), true};
}

void OpenLock::applyTo(Document &document) const
{
    document.setHost(host);
    document.setIsAlreadyOpen(isAlreadyOpen);
}

OpenLock OpenLock::release(Document &document)
{
    // Must be read first: released() then overwrites both host and flag, and the caller needs the
    // old pair to restore it.
    const OpenLock held = of(document);
    released().applyTo(document);
    return held;
}
