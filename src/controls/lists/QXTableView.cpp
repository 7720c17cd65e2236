/*
 * Extends the table with translated headers, focus-dependent repainting and its own row dragging.
 * A left press records the row, a long enough move turns it into a QDrag, and the data source
 * supplies the data. For incoming drags, each move proposes a target, lets the data source approve
 * or move it, and stores it in m_dropIndicator. That one field is what paintEvent() draws and what
 * dropEvent() finally hands over, so the drop goes where the mark was shown.
 */
#include "controls/lists/QXTableView.h"

#include "controls/lists/QXTableViewDelegate.h"
#include "localisation/QXLocalizationDictionary.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

QXTableView::QXTableView(QWidget *parent) : QTableView(parent) {}

QXTableView::~QXTableView()
{
    // The callback registered in awakeFromNib() captures this, so it must be gone before the view
    // is.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QXTableView::awakeFromNib()
{
    localize();
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("VELTOWORDRIFTTESTNF"),
                                                    [this](const Notification &) { localize(); });
}

void QXTableView::localize()
{
    // The column count is read again on every pass: a model may change under a lookup.
    for (int column = 0; model() && column < model()->columnCount(); ++column) {
        const QByteArray key = QStringLiteral("_oldBaseLabel_%1").arg(column).toUtf8();
        // Validity is tested, not emptiness: an empty title is stored as an empty string and
        // counts as remembered. Without the test a second pass would take the translated title for
        // the base text.
        if (!property(key.constData()).isValid())
            setProperty(key.constData(), model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        const QString base = property(key.constData()).toString();
        model()->setHeaderData(column, Qt::Horizontal, localizedString(base), Qt::DisplayRole);
    }
    horizontalHeader()->updateGeometry();
    horizontalHeader()->update();
}

bool QXTableView::isEmphasized() const
{
    return hasFocus() && isActiveWindow();
}

void QXTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->text() == QLatin1String(" ")) {
        if (m_qlDelegate)
            m_qlDelegate->didPressSpacebarForTableView(this);
        // Accepted even without a delegate, so the space bar never reaches the base class, which
        // would change the selection.
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void QXTableView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // isEmphasized() depends on the focus, so rows already on screen must be redrawn; the same
    // holds when the focus leaves or the window's activation changes.
    viewport()->update();
}

void QXTableView::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void QXTableView::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        viewport()->update();
}

// Dragging rows ------------------------------------------------------------------------------

void QXTableView::setDragDataSource(QXTableViewDragDataSource *dataSource)
{
    m_dragDataSource = dataSource;
    // Both the view and its viewport are switched, since the drag events arrive through the
    // viewport.
    setAcceptDrops(dataSource != nullptr);
    viewport()->setAcceptDrops(dataSource != nullptr);
    // The view starts drags itself; Qt's own would ask the model for the data.
    setDragEnabled(false);
}

void QXTableView::mousePressEvent(QMouseEvent *event)
{
    m_pressPosition = event->position().toPoint();
    // Stays -1 for other buttons and for a press below the last row, which keeps mouseMoveEvent()
    // from starting a drag.
    m_pressRow = event->button() == Qt::LeftButton ? rowAt(m_pressPosition.y()) : -1;
    QTableView::mousePressEvent(event);
}

void QXTableView::mouseMoveEvent(QMouseEvent *event)
{
    // Waiting for the platform's drag distance keeps a click with a slightly unsteady hand a
    // click.
    if (m_dragDataSource && m_pressRow >= 0 && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        startRowDrag();
        // exec() has returned by now, or the drag was refused; either way the rest of this press
        // must not start another.
        m_pressRow = -1;
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void QXTableView::startRowDrag()
{
    QList<int> rows;
    if (selectionModel()) {
        // selectedRows() lists only rows selected across all columns.
        for (const QModelIndex &index : selectionModel()->selectedRows())
            rows.append(index.row());
    }
    // A pressed row outside the selection is dragged alone: with rows 2 and 3 selected, a drag
    // from row 7 carries just 7.
    if (!rows.contains(m_pressRow))
        rows = {m_pressRow};
    // The selection model gives no row order, and rows.first() below has to be the topmost one.
    std::sort(rows.begin(), rows.end());
    Qt::DropActions actions = Qt::CopyAction;
    Qt::DropAction defaultAction = Qt::CopyAction;
    QMimeData *data = m_dragDataSource->tableViewWriteRows(this, rows, &actions, &defaultAction);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    // The drag owns the data from here on.
    drag->setMimeData(data);
    // The picture shows the first dragged row only, from the first column to the last, however
    // many rows are carried.
    const QRect rowRect = visualRect(model()->index(rows.first(), 0))
                              .united(visualRect(model()->index(rows.first(), model()->columnCount() - 1)));
    if (!rowRect.isEmpty()) {
        QPixmap image(rowRect.size());
        image.fill(Qt::transparent);
        viewport()->render(&image, QPoint(), QRegion(rowRect));
        drag->setPixmap(image);
        drag->setHotSpot(m_pressPosition - rowRect.topLeft());
    }
    drag->exec(actions, defaultAction);
}

QXTableViewDragDataSource::DropTarget QXTableView::proposedDropTarget(const QPoint &position) const
{
    QXTableViewDragDataSource::DropTarget target;
    const int rows = model() ? model()->rowCount() : 0;
    const int row = rowAt(position.y());
    // Below the last row, or without a model, the drop goes after the end: row equals the row
    // count, with the default operation Above.
    if (row < 0) {
        target.row = rows;
        return target;
    }
    const int top = rowViewportPosition(row);
    const int height = qMax(1, rowHeight(row));
    const int offset = position.y() - top;
    // With a height of 20 a quarter is 5: offsets 0 to 4 mean above this row, 5 to 14 on it, 15 to
    // 19 above the next. Under 4 pixels the quarter is 0 and the whole row means on.
    if (offset < height / 4) {
        target.row = row;
    } else if (offset >= height - height / 4) {
        target.row = row + 1;
    } else {
        target.row = row;
        target.operation = QXTableViewDragDataSource::DropOperation::On;
    }
    return target;
}

void QXTableView::setDropIndicator(const QXTableViewDragDataSource::DropTarget &target)
{
    m_dropIndicator = target;
    viewport()->update();
}

void QXTableView::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends moves only after an accepted enter, so the enter has to pass the same check.
    dragMoveEvent(event);
}

void QXTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_dragDataSource) {
        event->ignore();
        return;
    }
    QXTableViewDragDataSource::DropTarget target = proposedDropTarget(event->position().toPoint());
    const Qt::DropAction action = m_dragDataSource->tableViewValidateDrop(
        this, {event->source(), event->mimeData(), event->modifiers()}, &target);
    if (action == Qt::IgnoreAction) {
        // A default target has row -1, which takes the mark away and makes dropEvent() refuse.
        setDropIndicator({});
        event->ignore();
        return;
    }
    // Stored after validation, because the data source may have moved the target.
    setDropIndicator(target);
    // accept() keeps the action set here, whereas acceptProposedAction() would bring back the
    // proposed one.
    event->setDropAction(action);
    event->accept();
}

void QXTableView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDropIndicator({});
    event->accept();
}

void QXTableView::dropEvent(QDropEvent *event)
{
    // Copied before the indicator is cleared in the next step, which would otherwise wipe the
    // target.
    QXTableViewDragDataSource::DropTarget target = m_dropIndicator;
    setDropIndicator({});
    if (!m_dragDataSource || target.row < 0) {
        event->ignore();
        return;
    }
    if (m_dragDataSource->tableViewAcceptDrop(this, {event->source(), event->mimeData(), event->modifiers()}, target))
        event->accept();
    else
        event->ignore();
}

void QXTableView::paintEvent(QPaintEvent *event)
{
    // The rows are painted first so that the mark lies on top of them.
    QTableView::paintEvent(event);
    if (m_dropIndicator.row < 0 || !model())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    const int rows = model()->rowCount();
    if (m_dropIndicator.operation == QXTableViewDragDataSource::DropOperation::On && m_dropIndicator.row < rows) {
        const int top = rowViewportPosition(m_dropIndicator.row);
        // The inset leaves room for half of the 2 pixel pen on each side, so the frame stays
        // within its row.
        painter.drawRoundedRect(QRect(1, top + 1, viewport()->width() - 3, rowHeight(m_dropIndicator.row) - 3), 4, 4);
        return;
    }
    // The line runs along the top of the target row, or the bottom of the last row when the target
    // is past the end: three rows of 20, unscrolled, give 60 for row 3. An empty table gives 0,
    // which the drawing below raises to 1 to keep the pen's full width visible.
    const int y = m_dropIndicator.row < rows ? rowViewportPosition(m_dropIndicator.row)
                  : rows > 0                 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1)
                                             : 0;
    painter.drawLine(4, qMax(1, y), viewport()->width() - 4, qMax(1, y));
}
