/*
 * Acts as the drag source of the documents table. A drag of the selected row is packed in up to
 * three forms: row numbers, archived documents and file URIs. A drop is judged by where the drag
 * began and by the Control key.
 */
#include "app/mainview/DocumentsArrayController.h"

#include "app/mainview/DocumentsController.h"
#include "app/mainview/RowsPasteboard.h"
#include "controls/lists/QXTableView.h"
#include "platform/LocalFiles.h"
#include "store/KalventoDocument.h"

#include <QFile>
#include <QMimeData>

DocumentsArrayController::DocumentsArrayController(DocumentsController *documents, QObject *parent)
    : QObject(parent), m_documents(documents)
{}

void DocumentsArrayController::setTableView(QXTableView *tableView)
{
    m_tableView = tableView;
    if (tableView) {
        tableView->setSelectionMode(QAbstractItemView::SingleSelection);
        tableView->setDragDataSource(this);
    }
}

QMimeData *DocumentsArrayController::tableViewWriteRows(QXTableView *, const QList<int> &rows, Qt::DropActions *actions,
                                                        Qt::DropAction *defaultAction)
{
    // Only the selected document is dragged.
    if (rows.isEmpty() || rows.first() != m_documents->selectionIndex())
        return nullptr;
    QList<std::shared_ptr<KalventoDocument>> documents;
    QByteArray uris;
    for (int row : rows) {
        const std::shared_ptr<KalventoDocument> document = m_documents->documentAtArrangedIndex(row);
        // One row without a document calls off the whole drag, so the row numbers and the archived
        // documents in the data match.
        if (!document)
            return nullptr;
        documents.append(document);
        // The file manager gets a plain copy of the stored file, written now when missing.
        const QString path = document->fileRepresentationPath();
        // A document without a file path adds no URI but is still carried in the other two forms.
        // Each URI ends in CR LF, the line form of URI lists.
        if (!path.isEmpty())
            uris += LocalFiles::uriForPath(QFile::encodeName(path)) + "\r\n";
    }
    auto *data = new QMimeData;
    data->setData(RowsPasteboard::movedItemsType(), RowsPasteboard::archivedRows(rows));
    data->setData(RowsPasteboard::copiedItemsType(), RowsPasteboard::archivedDocuments(documents));
    // The file form is left out when no path was found, so a receiver is not offered an empty
    // list.
    if (!uris.isEmpty())
        data->setData(RowsPasteboard::fileNamesType(), uris);
    *actions = Qt::CopyAction | Qt::LinkAction | Qt::MoveAction;
    *defaultAction = Qt::CopyAction;
    return data;
}

Qt::DropAction DocumentsArrayController::tableViewValidateDrop(QXTableView *, const DragInfo &drag, DropTarget *target)
{
    // The null test comes first because the table view can be null as well, and two null pointers
    // would compare equal.
    if (!drag.source || drag.source != m_tableView)
        return Qt::IgnoreAction;
    // Whatever target was proposed, the drop is turned into an insertion above a row.
    target->operation = DropOperation::Above;
    return (drag.modifiers & Qt::ControlModifier) ? Qt::IgnoreAction : Qt::MoveAction;
}

bool DocumentsArrayController::tableViewAcceptDrop(QXTableView *, const DragInfo &, const DropTarget &)
{
    return false;
}
