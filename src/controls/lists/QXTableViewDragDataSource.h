#pragma once

#include <QList>
#include <Qt>

class QMimeData;
class QObject;
class QXTableView;

// What a QXTableView asks when rows are dragged from it or something is dragged over it.
// Rows are the view's rows. A drop lands on a row or above it (row == rowCount: below the last).
class QXTableViewDragDataSource
{
public:
    enum class DropOperation { On, Above };
    struct DropTarget
    {
        int row = -1;
        DropOperation operation = DropOperation::Above;
    };
    // A drag over the view: where it comes from (a widget of this program, else null), its data
    // and the keys held.
    struct DragInfo
    {
        const QObject *source = nullptr;
        const QMimeData *data = nullptr;
        Qt::KeyboardModifiers modifiers;
    };

    // The data of a drag of `rows`; null refuses the drag. `actions` gets the operations the
    // drag offers, `defaultAction` the one without modifier keys.
    virtual QMimeData *tableViewWriteRows(QXTableView *tableView, const QList<int> &rows, Qt::DropActions *actions,
                                          Qt::DropAction *defaultAction) = 0;
    // The operation a drop at `target` would do (Qt::IgnoreAction: none); may move the target.
    virtual Qt::DropAction tableViewValidateDrop(QXTableView *tableView, const DragInfo &drag, DropTarget *target) = 0;
    virtual bool tableViewAcceptDrop(QXTableView *tableView, const DragInfo &drag, const DropTarget &target) = 0;

protected:
    ~QXTableViewDragDataSource() = default;
};
