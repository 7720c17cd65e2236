/*
 * Keeps one selection steady over a list that is sorted, reset or shortened. The content model
 * feeds the proxy, the selection model works on the proxy's rows, and changes leave through
 * selectionIndexesChanged. m_remembered carries the selected object across a reset or a re-sort,
 * m_rememberedIndex carries the row across a removal. The constructor's order of connections
 * matters, because Qt calls slots in the order they were connected.
 */
#include "app/mainview/ListController.h"

#include "app/mainview/ListRoles.h"
#include "app/mainview/ObjectListModel.h"

#include <QItemSelectionModel>
#include <QSortFilterProxyModel>

ListController::ListController(ObjectListModel *content, QSortFilterProxyModel *arranged, QObject *parent)
    : QObject(parent), m_content(content), m_arranged(arranged)
{
    m_content->setParent(this);
    m_arranged->setParent(this);
    m_arranged->setSourceModel(m_content);
    // Before the selection model exists, so this sees the selection before it drops the rows.
    connect(m_arranged, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                const int selected = selectionIndex();
                // Rows 2 to 4 go while 3 is selected: 2 is remembered, where the next surviving
                // row will stand. A selection outside the range gives -1, and rowsRemoved then
                // does nothing.
                m_rememberedIndex = selected >= first && selected <= last ? first : -1;
            });
    m_selection = new QItemSelectionModel(m_arranged, this);
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, &ListController::selectionIndexesChanged);
    // A reset or a re-sort keeps the selected object selected, wherever it goes. After the
    // selection model, which clears itself on a reset.
    connect(m_arranged, &QAbstractItemModel::modelAboutToBeReset, this, &ListController::rememberSelection);
    connect(m_arranged, &QAbstractItemModel::modelReset, this, [this] { restoreSelection(true); });
    connect(m_arranged, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (m_rememberedIndex < 0)
            return;
        // If the end of the list went, the row before it is taken: of five rows the last is
        // removed, so min(4, 3) gives 3. An emptied list gives -1.
        const int next = qMin(m_rememberedIndex, arrangedCount() - 1);
        m_rememberedIndex = -1;
        setSelectionIndex(next);
        // The selection model already dropped the row and has nothing more to report, so the empty
        // list is announced here.
        if (next < 0)
            emit selectionIndexesChanged();
    });
}

ListController::~ListController() = default;

QAbstractItemModel *ListController::arrangedObjects() const
{
    return m_arranged;
}

int ListController::arrangedCount() const
{
    return m_arranged->rowCount();
}

QObject *ListController::arrangedObjectAt(int index) const
{
    if (index < 0 || index >= arrangedCount())
        return nullptr;
    return m_arranged->index(index, 0).data(ListRoles::Object).value<QObject *>();
}

int ListController::arrangedIndexOfObject(const QObject *object) const
{
    const int row = m_content->rowOfObject(object);
    if (row < 0)
        return -1;
    // A content row that the proxy filters out maps to an invalid index, whose row is -1 as well.
    return m_arranged->mapFromSource(m_content->index(row, 0)).row();
}

int ListController::contentRowOfArrangedIndex(int index) const
{
    if (index < 0 || index >= arrangedCount())
        return -1;
    return m_arranged->mapToSource(m_arranged->index(index, 0)).row();
}

int ListController::selectionIndex() const
{
    // Qt promises no order for the selected rows, so the smallest is searched.
    const QModelIndexList rows = m_selection->selectedRows();
    int first = -1;
    for (const QModelIndex &row : rows) {
        if (first < 0 || row.row() < first)
            first = row.row();
    }
    return first;
}

void ListController::setSelectionIndex(int index)
{
    if (index < 0 || index >= arrangedCount()) {
        removeSelection();
        return;
    }
    const QModelIndex row = m_arranged->index(index, 0);
    m_selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListController::removeSelection()
{
    // clear() drops the current index together with the selection. Without a selection there is
    // just the current index left to drop.
    if (m_selection->hasSelection())
        m_selection->clear();
    else
        m_selection->clearCurrentIndex();
}

QObject *ListController::selectedObject() const
{
    return arrangedObjectAt(selectionIndex());
}

void ListController::rearrangeObjects()
{
    rememberSelection();
    rearrange();
    // With false, a mere re-sort does not select the first row of a list that had no selection.
    restoreSelection(false);
}

void ListController::rearrange()
{
    m_arranged->invalidate();
}

void ListController::rememberSelection()
{
    m_remembered = selectedObject();
}

void ListController::restoreSelection(bool contentChanged)
{
    QObject *remembered = m_remembered;
    // Cleared before anything is selected, since the signal may lead observers back into this
    // controller.
    m_remembered = nullptr;
    const int index = remembered ? arrangedIndexOfObject(remembered) : -1;
    if (index >= 0 && index == selectionIndex())
        return;
    if (index >= 0) {
        setSelectionIndex(index);
    } else if (contentChanged && m_avoidsEmptySelection && arrangedCount() > 0) {
        setSelectionIndex(0);
    } else if (remembered) {
        // The selected object is gone: say so, as the selection model does not on a reset.
        removeSelection();
        emit selectionIndexesChanged();
    }
}
