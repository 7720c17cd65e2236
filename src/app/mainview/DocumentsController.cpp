/*
 * Keeps one group's documents in a sorted list: the content model holds the rows in the group's
 * order, the proxy arranges them, and an arranged index is turned into a content row before a
 * document is read. Additions and removals go to the group, whose signals bring the change back
 * through the model.
 */
#include "app/mainview/DocumentsController.h"

#include "app/mainview/DocumentRowImageCache.h"
#include "app/mainview/DocumentsListModel.h"
#include "app/mainview/DocumentsSortProxy.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"

namespace {
// The cache is made before the model that reads it, and lives as long as the controller.
DocumentRowImageCache *makeRowImages()
{
    return new DocumentRowImageCache;
}
} // namespace

// Delegation makes the cache available as a parameter while the base class is built; m_rowImages
// could not serve there, since members are initialised after bases.
DocumentsController::DocumentsController(QObject *parent) : DocumentsController(makeRowImages(), parent) {}

DocumentsController::DocumentsController(DocumentRowImageCache *rowImages, QObject *parent)
    : ListController(new DocumentsListModel(rowImages), new DocumentsSortProxy, parent), m_rowImages(rowImages)
{
    // The cache is created without a parent, so this call is what gives it to the controller.
    m_rowImages->setParent(this);
}

DocumentsListModel *DocumentsController::documentsModel() const
{
    // The cast is unchecked and relies on the constructor passing a DocumentsListModel as the
    // content.
    return static_cast<DocumentsListModel *>(content());
}

DocumentsSortProxy *DocumentsController::sortProxy() const
{
    return static_cast<DocumentsSortProxy *>(arrangedObjects());
}

void DocumentsController::setGroup(const std::shared_ptr<KalventoGroup> &group)
{
    // The new rows come in arranged: the proxy sorts when the content is reset.
    documentsModel()->setGroup(group);
}

std::shared_ptr<KalventoGroup> DocumentsController::group() const
{
    return documentsModel()->group();
}

QXSortDescriptor DocumentsController::sortDescriptor() const
{
    return sortProxy()->sortDescriptor();
}

void DocumentsController::setSortDescriptor(const QXSortDescriptor &descriptor)
{
    sortProxy()->setSortDescriptor(descriptor);
    // The proxy only stores the descriptor and drops its keys, so the rows need this call to move.
    rearrangeObjects();
}

QList<std::shared_ptr<KalventoDocument>> DocumentsController::arrangedDocuments() const
{
    QList<std::shared_ptr<KalventoDocument>> documents;
    documents.reserve(arrangedCount());
    for (int index = 0; index < arrangedCount(); ++index)
        documents.append(documentAtArrangedIndex(index));
    return documents;
}

std::shared_ptr<KalventoDocument> DocumentsController::documentAtArrangedIndex(int index) const
{
    // A content row outside the model, such as -1, gives null.
    return documentsModel()->sharedDocumentAt(contentRowOfArrangedIndex(index));
}

std::shared_ptr<KalventoDocument> DocumentsController::currentDocument() const
{
    return documentAtArrangedIndex(selectionIndex());
}

void DocumentsController::addObject(const std::shared_ptr<KalventoDocument> &document)
{
    const std::shared_ptr<KalventoGroup> owner = group();
    if (!owner || !document)
        return;
    // The append comes first: the model learns of the row from the group's signals, and only then
    // is there an arranged index to select.
    owner->appendDocuments({document});
    setSelectionIndex(arrangedIndexOfObject(document.get()));
}

void DocumentsController::removeObjectAtArrangedObjectIndex(int index)
{
    const std::shared_ptr<KalventoGroup> owner = group();
    const std::shared_ptr<KalventoDocument> document = documentAtArrangedIndex(index);
    if (!owner || !document)
        return;
    // Arranged and stored positions differ. With titles B, A stored and sorted ascending by title,
    // arranged index 0 is A, which the group holds at 1.
    owner->removeDocuments(owner->indexOfDocument(document.get()));
}

void DocumentsController::rearrange()
{
    sortProxy()->rearrange();
}
