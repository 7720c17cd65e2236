/*
 * Turns an archive's stored sort number into the list's sort; a number outside the table keeps the
 * struct's default key.
 */
#include "app/mainview/QXSortDescriptor.h"

QXSortDescriptor QXSortDescriptor::forSortOrder(qint64 sortOrder, bool ascending)
{
    static const char *const keys[] = {"fileDate", "dateAdded",    "creationDate", "modificationDate", "slipNumber",
                                       "title",    "tagsAsString", "fileKind",     "fileSize"};
    QXSortDescriptor descriptor;
    descriptor.ascending = ascending;
    if (sortOrder >= 0 && sortOrder < qint64(std::size(keys)))
        descriptor.key = QString::fromLatin1(keys[sortOrder]);
    // Only 4 ("slipNumber") and 5 ("title") get this, so slip "R-9" comes before "R-10".
    if (sortOrder == 4 || sortOrder == 5)
        descriptor.comparison = Comparison::LocalizedStandard;
    return descriptor;
}
