/*
 * Removes groups and documents from an archive, leaving a trace of each document that goes. Both
 * deletions first find the record in the archive's own lists and check locks, then mark the
 * documents as deleted, take the record out of its list and report the change. Marking comes
 * before removal because it reads the record's ID and hands the record to the log. The checks come
 * before any change, so a refusal leaves the archive as it was.
 */
#include "store/ArchiveDeletion.h"

#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"

namespace {
// The kind for which AuditLog::logText chooses the "deleted" wording.
enum { DeletedLogKind = 1 };

// The group of the archive that holds `document`, with its row.
std::shared_ptr<KalventoGroup> owningGroup(const Document &archive, const KalventoDocument &document, int *row)
{
    if (!archive.container())
        return nullptr;
    // Tries the groups in order and stops at the first that knows the document. The row is
    // meaningful only when a group is returned.
    for (const auto &group : archive.container()->groups()) {
        *row = group->indexOfDocument(&document);
        if (*row >= 0)
            return group;
    }
    return nullptr;
}
} // namespace

bool ArchiveDeletion::mayDeleteGroup(const KalventoGroup &group)
{
    if (group.isLocked())
        return false;
    for (const auto &document : group.documents())
        if (document->isLocked())
            return false;
    return true;
}

bool ArchiveDeletion::mayDeleteDocument(const KalventoDocument &document)
{
    return !document.isFileLocked();
}

bool ArchiveDeletion::deleteGroup(Document &archive, const KalventoGroup &group)
{
    const std::shared_ptr<KalventoContainer> container = archive.container();
    // A missing container and a group that is not in the list both end as -1, which is refused
    // below.
    const int row = container ? container->indexOfGroup(&group) : -1;
    if (row < 0 || !mayDeleteGroup(group))
        return false;
    // Kept alive until its entries are written and it has left the list.
    const std::shared_ptr<KalventoGroup> going = container->groupAt(row);
    for (const auto &document : going->documents())
        markDeleted(archive, *document);
    container->removeGroups(row);
    // Counted once for the whole group, however many documents went with it; an empty group counts
    // as a change too.
    archive.updateChangeCount(BaseDocument::ChangeDone);
    return true;
}

bool ArchiveDeletion::deleteDocument(Document &archive, const KalventoDocument &document)
{
    int row = -1;
    const std::shared_ptr<KalventoGroup> group = owningGroup(archive, document, &row);
    // The lock is asked of the group that really holds the document.
    if (!group || document.isLocked() || group->isLocked())
        return false;
    // Holds the document through its removal, since the group's list may be its last owner and the
    // reference passed in would then dangle.
    const std::shared_ptr<KalventoDocument> going = group->documentAt(row);
    markDeleted(archive, *going);
    group->removeDocuments(row);
    archive.updateChangeCount(BaseDocument::ChangeDone);
    return true;
}

// Does not check for an ID that is already listed, so call it once per document.
void ArchiveDeletion::markDeleted(Document &archive, const KalventoDocument &document)
{
    QStringList ids = archive.deleteIDSArray();
    ids.append(document.uniqueID());
    archive.setDeleteIDSArray(ids);
    archive.createLogObjectForDocument(document, DeletedLogKind);
}
