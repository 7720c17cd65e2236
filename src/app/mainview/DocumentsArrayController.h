#pragma once

#include "controls/lists/QXTableView.h"

#include <QObject>
#include <QPointer>

class DocumentsController;

// Dragging from the documents list: the selected document goes to a group of the groups
// list, or to the file manager as a plain copy of its stored file. The list takes no drops.
class DocumentsArrayController : public QObject, public QXTableViewDragDataSource
{
    Q_OBJECT
public:
    explicit DocumentsArrayController(DocumentsController *documents, QObject *parent = nullptr);

    void setTableView(QXTableView *tableView);
    QXTableView *tableView() const { return m_tableView; }

    QMimeData *tableViewWriteRows(QXTableView *tableView, const QList<int> &rows, Qt::DropActions *actions,
                                  Qt::DropAction *defaultAction) override;
    Qt::DropAction tableViewValidateDrop(QXTableView *tableView, const DragInfo &drag, DropTarget *target) override;
    bool tableViewAcceptDrop(QXTableView *tableView, const DragInfo &drag, const DropTarget &target) override;

private:
    DocumentsController *m_documents;
    QPointer<QXTableView> m_tableView;
};
