#pragma once

#include "controls/lists/QXTableView.h"
#include "controls/lists/QXTableViewDragDataSource.h"
#include "store/Document.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>

class DocumentsController;
class GroupsController;

// Dragging on the groups list: its rows are reordered by dragging, a document dragged from
// the documents list of the same window moves to the group it is dropped on, and a folder
// from the file manager becomes a folder group.
class QXDragAndDropArrayController : public QObject, public QXTableViewDragDataSource
{
    Q_OBJECT
public:
    QXDragAndDropArrayController(GroupsController *groups, DocumentsController *documents, QObject *parent = nullptr);

    // The lists of the same window; the groups list takes this controller as its source.
    void setTableViews(QXTableView *tableView, QXTableView *documentsTableView);
    QXTableView *tableView() const { return m_tableView; }
    QXTableView *documentsTableView() const { return m_documentsTableView; }
    Document *document() const { return m_document; }
    void setDocument(Document *document) { m_document = document; }
    int dropRow() const { return m_dropRow; }

    // What a folder dropped on the list and a moved document lead to.
    void setFolderDropHandler(std::function<void(const QByteArray &path)> handler)
    {
        m_folderDropped = std::move(handler);
    }
    void setDocumentMovedHandler(std::function<void()> handler) { m_documentMoved = std::move(handler); }

    // Moves the groups at `rows` to the insertion row; answers their rows then.
    QList<int> moveObjectsInArrangedObjectsFromIndexes(const QList<int> &rows, int insertion);

    QMimeData *tableViewWriteRows(QXTableView *tableView, const QList<int> &rows, Qt::DropActions *actions,
                                  Qt::DropAction *defaultAction) override;
    Qt::DropAction tableViewValidateDrop(QXTableView *tableView, const DragInfo &drag, DropTarget *target) override;
    bool tableViewAcceptDrop(QXTableView *tableView, const DragInfo &drag, const DropTarget &target) override;

private:
    bool acceptDocument(const DragInfo &drag);

    GroupsController *m_groups;
    DocumentsController *m_documents;
    QPointer<QXTableView> m_tableView;
    QPointer<QXTableView> m_documentsTableView;
    QPointer<Document> m_document;
    int m_dropRow = -1;
    std::function<void(const QByteArray &)> m_folderDropped;
    std::function<void()> m_documentMoved;
};
