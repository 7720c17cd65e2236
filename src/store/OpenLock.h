#pragma once

#include <QString>
#include <optional>

class Document;

// An archive's open lock as the database keeps it: who holds it ("host", nothing when an
// archive never had one) and whether it is held ("isAlreadyOpen"). Closing and quitting
// release it before their save, and give the one they released back when the archive stays
// open after all.
struct OpenLock
{
    std::optional<QString> host;
    bool isAlreadyOpen = false;

    static OpenLock of(const Document &document);
    // This computer's lock.
    static OpenLock thisComputer();
    // The lock written by a closing save: held by nobody.
    static OpenLock released() { return {QString(""), false}; }

    void applyTo(Document &document) const;
    // Releases the archive's lock and answers the one it had.
    static OpenLock release(Document &document);

    bool operator==(const OpenLock &other) const = default;
};
