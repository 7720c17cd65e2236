#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QWidget>

class QMimeData;
class QXDragAndDropView;

// Told when files are dropped on a drop zone.
class QXDragAndDropViewDelegate
{
public:
    // `paths` are the dropped local paths as the file system names them.
    virtual void viewReceivedDroppedFiles(QXDragAndDropView *view, const QList<QByteArray> &paths) = 0;

protected:
    ~QXDragAndDropViewDelegate() = default;
};

// A drop zone: takes files from the file manager ("text/uri-list"), is highlighted while a
// drag is over it, and hands the paths to its delegate. Drags from the two lists of its view
// are refused. It may lie over other controls: clicks and the wheel go through to the
// sibling beneath it, which also takes the focus.
class QXDragAndDropView : public QWidget
{
    Q_OBJECT
public:
    explicit QXDragAndDropView(QWidget *parent = nullptr);

    QXDragAndDropViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(QXDragAndDropViewDelegate *delegate) { m_delegate = delegate; }
    QWidget *documentsTableView() const { return m_documentsTableView; }
    void setDocumentsTableView(QWidget *view) { m_documentsTableView = view; }
    QWidget *groupsTableView() const { return m_groupsTableView; }
    void setGroupsTableView(QWidget *view) { m_groupsTableView = view; }
    bool isHighlighted() const { return m_highlighted; }

    static QString fileNamesType() { return QStringLiteral("text/uri-list"); }

    // The deepest widget of the last sibling below this view that lies under `location`
    // (in the parent's coordinates); null when none.
    QWidget *findNextSiblingBelowEventLocation(const QPoint &location) const;

    // The drag handling, callable with a drag's parts (tests): the operation entering
    // answers, and whether the drop was taken.
    Qt::DropAction draggingEntered(const QObject *source, const QMimeData *data, Qt::DropActions possible);
    void draggingExited();
    bool performDragOperation(const QObject *source, const QMimeData *data);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool isFromLists(const QObject *source) const;
    void setHighlighted(bool highlighted);
    void passOn(QMouseEvent *event, QWidget *target);

    QXDragAndDropViewDelegate *m_delegate = nullptr;
    QPointer<QWidget> m_documentsTableView;
    QPointer<QWidget> m_groupsTableView;
    QPointer<QWidget> m_mouseTarget;
    Qt::DropAction m_entered = Qt::IgnoreAction;
    bool m_highlighted = false;
};
