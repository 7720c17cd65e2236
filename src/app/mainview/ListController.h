#pragma once

#include <QObject>
#include <QPointer>

class ObjectListModel;
class QAbstractItemModel;
class QItemSelectionModel;
class QSortFilterProxyModel;

// One list's controller: its content model, the arranged (sorted) rows the table shows and
// the single selection. Indexes are arranged-row indexes; -1 is no selection.
// After the selected row is removed the row that takes its place is selected, so a list that
// has rows always has a selection once it had one.
class ListController : public QObject
{
    Q_OBJECT
public:
    ListController(ObjectListModel *content, QSortFilterProxyModel *arranged, QObject *parent = nullptr);
    ~ListController() override;

    ObjectListModel *content() const { return m_content; }
    QAbstractItemModel *arrangedObjects() const;
    QItemSelectionModel *selectionModel() const { return m_selection; }

    int arrangedCount() const;
    QObject *arrangedObjectAt(int index) const;
    int arrangedIndexOfObject(const QObject *object) const;

    int selectionIndex() const;
    // -1 (or an index out of range) removes the selection.
    void setSelectionIndex(int index);
    void removeSelection();
    QObject *selectedObject() const;

    void rearrangeObjects();

    // When the content changes under a list that has rows and the selected object is gone
    // (or none was selected), the first row is selected. On by default.
    bool avoidsEmptySelection() const { return m_avoidsEmptySelection; }
    void setAvoidsEmptySelection(bool avoids) { m_avoidsEmptySelection = avoids; }

signals:
    // After every change of the selection, also when the selected row disappeared.
    void selectionIndexesChanged();

protected:
    int contentRowOfArrangedIndex(int index) const;
    virtual void rearrange();

private:
    void rememberSelection();
    void restoreSelection(bool contentChanged);

    ObjectListModel *m_content;
    QSortFilterProxyModel *m_arranged;
    QItemSelectionModel *m_selection;
    QPointer<QObject> m_remembered;
    int m_rememberedIndex = -1;
    bool m_avoidsEmptySelection = true;
};
