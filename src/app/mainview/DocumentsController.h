#pragma once

#include "app/mainview/ListController.h"
#include "app/mainview/QXSortDescriptor.h"

#include <memory>

class DocumentRowImageCache;
class DocumentsListModel;
class DocumentsSortProxy;
class KalventoDocument;
class KalventoGroup;

// The documents list's controller: the documents of the selected group, arranged by the
// archive's sort descriptor.
class DocumentsController : public ListController
{
    Q_OBJECT
public:
    explicit DocumentsController(QObject *parent = nullptr);

    DocumentsListModel *documentsModel() const;
    DocumentsSortProxy *sortProxy() const;
    DocumentRowImageCache *rowImages() const { return m_rowImages; }

    void setGroup(const std::shared_ptr<KalventoGroup> &group);
    std::shared_ptr<KalventoGroup> group() const;

    QXSortDescriptor sortDescriptor() const;
    // The only sort descriptor; the list is arranged by it at once.
    void setSortDescriptor(const QXSortDescriptor &descriptor);

    QList<std::shared_ptr<KalventoDocument>> arrangedDocuments() const;
    std::shared_ptr<KalventoDocument> documentAtArrangedIndex(int index) const;
    // The first selected document.
    std::shared_ptr<KalventoDocument> currentDocument() const;

    // Appends the document to the group's documents and selects it.
    void addObject(const std::shared_ptr<KalventoDocument> &document);
    // Takes the document at the arranged index out of the group's documents.
    void removeObjectAtArrangedObjectIndex(int index);

protected:
    void rearrange() override;

private:
    DocumentsController(DocumentRowImageCache *rowImages, QObject *parent);

    DocumentRowImageCache *m_rowImages;
};
