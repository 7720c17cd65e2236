#pragma once

#include <memory>

class Document;
class KalventoDocument;
class KalventoGroup;

// Deleting groups and documents of an archive. Locked records stay: a group may go only
// while neither it nor any of its documents is locked, a document only while neither it nor
// its group is. A deletion puts every record that goes on the archive's deleteIDSArray (its
// folder leaves the package with the next save), writes a "deleted" audit-log entry for it
// in list order, takes it out of its list and marks the archive changed.
class ArchiveDeletion
{
public:
    static bool mayDeleteGroup(const KalventoGroup &group);
    static bool mayDeleteDocument(const KalventoDocument &document);

    // False, and nothing changed, for a record that is locked or not in this archive.
    static bool deleteGroup(Document &archive, const KalventoGroup &group);
    static bool deleteDocument(Document &archive, const KalventoDocument &document);

private:
    static void markDeleted(Document &archive, const KalventoDocument &document);
};
