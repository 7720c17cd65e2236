/*
 * Handles drags that start or end on the groups list. Writing rows puts their numbers on the
 * pasteboard, validation picks the action and may adjust the target, and acceptance sorts the drop
 * by its source: a document, the list's own rows, or files from elsewhere. Validation must come
 * before acceptance for documents, because acceptDocument reads the row that validation stored in
 * m_dropRow. The data changes go to the container and its groups, after which the controllers are
 * rearranged and the selection follows what was moved.
 */
#include "app/mainview/QXDragAndDropArrayController.h"

#include "app/mainview/DocumentsController.h"
#include "app/mainview/GroupsController.h"
#include "app/mainview/RowsPasteboard.h"
#include "controls/lists/QXTableView.h"
#include "platform/LocalFiles.h"
#include "store/Document.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"

#include <QApplication>
#include <QMimeData>

QXDragAndDropArrayController::QXDragAndDropArrayController(GroupsController *groups, DocumentsController *documents,
                                                           QObject *parent)
    : QObject(parent), m_groups(groups), m_documents(documents)
{}

void QXDragAndDropArrayController::setTableViews(QXTableView *tableView, QXTableView *documentsTableView)
{
    m_tableView = tableView;
    m_documentsTableView = documentsTableView;
    if (tableView) {
        tableView->setSelectionMode(QAbstractItemView::SingleSelection);
        tableView->setDragDataSource(this);
    }
}

QList<int> QXDragAndDropArrayController::moveObjectsInArrangedObjectsFromIndexes(const QList<int> &rows, int insertion)
{
    const std::shared_ptr<KalventoContainer> container = m_groups->container();
    if (!container)
        return {};
    // The move is worked out on a copy of the list and handed back whole, and the groups
    // controller is rearranged only once the container holds the new order. Without a container
    // the result is empty, which the caller takes as nothing to select.
    QList<std::shared_ptr<KalventoGroup>> groups = container->groups();
    const QList<int> destination = RowsPasteboard::moveObjects(groups, rows, insertion);
    container->setGroups(groups);
    m_groups->rearrangeObjects();
    return destination;
}

QMimeData *QXDragAndDropArrayController::tableViewWriteRows(QXTableView *, const QList<int> &rows,
                                                            Qt::DropActions *actions, Qt::DropAction *defaultAction)
{
    auto *data = new QMimeData;
    // Declared for a copy of groups, which has no data yet.
    data->setData(RowsPasteboard::copiedRowsType(), QByteArray());
    // Only row numbers travel, not the groups, so this data has meaning just for a drop back onto
    // the same list.
    data->setData(RowsPasteboard::movedRowsType(), RowsPasteboard::archivedRows(rows));
    *actions = Qt::CopyAction | Qt::MoveAction;
    *defaultAction = Qt::MoveAction;
    return data;
}

Qt::DropAction QXDragAndDropArrayController::tableViewValidateDrop(QXTableView *, const DragInfo &drag,
                                                                   DropTarget *target)
{
    // For the list's own rows the proposed target stays unchanged, and Control turns the move into
    // a copy.
    if (drag.source && drag.source == m_tableView)
        return (drag.modifiers & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
    if (drag.source && drag.source == m_documentsTableView) {
        // A document goes onto a group, not between two.
        if (target->row >= m_groups->arrangedCount())
            return Qt::IgnoreAction;
        // With three groups, rows 0 to 2 can take the document, while row 3 lies below the last
        // group and was refused above.
        target->operation = DropOperation::On;
        m_dropRow = target->row;
        return Qt::CopyAction;
    }
    // Drags from elsewhere are offered a copy whatever they contain; their contents are checked
    // when they are dropped.
    target->operation = DropOperation::Above;
    m_dropRow = target->row;
    return Qt::CopyAction;
}

bool QXDragAndDropArrayController::tableViewAcceptDrop(QXTableView *, const DragInfo &drag, const DropTarget &target)
{
    // A negative row counts as the top of the list.
    const int row = qMax(0, target.row);
    if (drag.source && drag.source == m_documentsTableView)
        return acceptDocument(drag);
    if (drag.source && drag.source == m_tableView && !(drag.modifiers & Qt::ControlModifier) && drag.data) {
        const QList<int> rows = RowsPasteboard::rowsFromArchive(drag.data->data(RowsPasteboard::movedRowsType()));
        // Data without readable rows refuses the drop before the container is touched.
        if (rows.isEmpty())
            return false;
        const QList<int> moved = moveObjectsInArrangedObjectsFromIndexes(rows, row);
        // The selection follows the first moved group to its new row.
        if (!moved.isEmpty())
            m_groups->setSelectionIndex(moved.first());
        return true;
    }
    if (drag.data && drag.data->hasFormat(RowsPasteboard::fileNamesType())) {
        // Only the first path decides the outcome and reaches the handler; further dropped items
        // are passed over.
        const QList<QByteArray> paths = LocalFiles::pathsFromUriList(drag.data->data(RowsPasteboard::fileNamesType()));
        if (m_tableView && m_tableView->window())
            m_tableView->window()->activateWindow();
        // A folder becomes a group; a package is one document, not a folder of files.
        if (paths.isEmpty() || LocalFiles::kindAt(paths.first()) != LocalFiles::Kind::Directory ||
            LocalFiles::isFilePackageAtPath(paths.first()))
            return false;
        if (m_folderDropped)
            m_folderDropped(paths.first());
        return true;
    }
    return false;
}

// Moves the current document to the group at m_dropRow. The pasteboard's copy serves only as a
// check: its first document must have the same ID as the documents list's current one, or the drop
// is refused before anything changes.
bool QXDragAndDropArrayController::acceptDocument(const DragInfo &drag)
{
    const std::shared_ptr<KalventoGroup> target = m_groups->groupAtArrangedIndex(m_dropRow);
    const QList<std::shared_ptr<KalventoDocument>> copies =
        drag.data ? RowsPasteboard::documentsFromArchive(drag.data->data(RowsPasteboard::copiedItemsType()))
                  : QList<std::shared_ptr<KalventoDocument>>();
    const std::shared_ptr<KalventoGroup> source = m_groups->currentGroup();
    const std::shared_ptr<KalventoDocument> dragged = m_documents->currentDocument();
    if (!target || copies.isEmpty() || !source || !dragged || dragged->uniqueID() != copies.first()->uniqueID())
        return false;
    // A group that already holds this ID refuses it, which also covers a drop onto the document's
    // own group.
    for (const auto &held : target->documents()) {
        if (held->uniqueID() == dragged->uniqueID())
            return false;
    }
    // The document itself moves (the archived copy holds the same fields), so whatever else
    // points at it keeps pointing at the archive's document.
    source->removeDocuments(source->indexOfDocument(dragged.get()));
    // The local shared pointer keeps the document alive between leaving the source and joining the
    // target.
    dragged->setParent(target.get());
    target->appendDocuments({dragged});
    m_groups->setSelectionIndex(m_groups->arrangedIndexOfObject(target.get()));
    m_groups->rearrangeObjects();
    // The document's row is looked up only after the group selection and the rearranging, because
    // a row taken earlier could be out of date.
    m_documents->setSelectionIndex(m_documents->arrangedIndexOfObject(dragged.get()));
    if (m_tableView)
        m_tableView->setFocus(Qt::OtherFocusReason);
    if (m_documentMoved)
        m_documentMoved();
    return true;
}
