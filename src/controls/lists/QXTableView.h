#pragma once

#include "controls/lists/QXTableViewDragDataSource.h"

#include <QPointer>
#include <QTableView>

class QXTableViewDelegate;

// The lists' table view: localised column titles that follow the localisation editor's test,
// and the space bar handed to its delegate instead of the selection.
class QXTableView : public QTableView
{
    Q_OBJECT
public:
    explicit QXTableView(QWidget *parent = nullptr);
    ~QXTableView() override;

    // Localises the column titles and follows "VELTOWORDRIFTTESTNF" from now on.
    void awakeFromNib();
    // Each column title becomes the lookup of the title the table first had (kept under
    // "_oldBaseLabel_<column>"), so a second run translates from the same base texts.
    void localize();

    QXTableViewDelegate *qlDelegate() const { return m_qlDelegate; }
    void setQlDelegate(QXTableViewDelegate *delegate) { m_qlDelegate = delegate; }

    // Rows are dragged from the view and drops taken through `dataSource` (null: neither).
    QXTableViewDragDataSource *dragDataSource() const { return m_dragDataSource; }
    void setDragDataSource(QXTableViewDragDataSource *dataSource);
    // Where a drop is shown while a drag is over the view; row -1 when none.
    QXTableViewDragDataSource::DropTarget dropIndicator() const { return m_dropIndicator; }
    // The target a drop at `position` (viewport coordinates) proposes: on a row in its middle
    // half, above a row near its top, above the next one near its bottom.
    QXTableViewDragDataSource::DropTarget proposedDropTarget(const QPoint &position) const;

    // Selected rows are drawn emphasised while the table has the focus in the active window.
    bool isEmphasized() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void startRowDrag();
    void setDropIndicator(const QXTableViewDragDataSource::DropTarget &target);

    QXTableViewDelegate *m_qlDelegate = nullptr;
    QXTableViewDragDataSource *m_dragDataSource = nullptr;
    QXTableViewDragDataSource::DropTarget m_dropIndicator;
    QPoint m_pressPosition;
    int m_pressRow = -1;
};
