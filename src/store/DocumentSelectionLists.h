#pragma once

#include <QtGlobal>
#include <limits>

// The main view's groups and documents lists as the Document sees them when it saves and
// restores the selected rows. The main view implements it and registers itself.
class DocumentSelectionLists
{
public:
    // The row index stored when nothing is selected.
    static constexpr qint64 notFound = std::numeric_limits<qint64>::max();

    virtual ~DocumentSelectionLists() = default;
    virtual qint64 groupsSelectionIndex() const = 0;
    virtual qint64 documentsSelectionIndex() const = 0;
    virtual void removeAllSelections() = 0;
    virtual void selectGroupRow(qint64 row) = 0;
    virtual void selectDocumentRow(qint64 row) = 0;
};
