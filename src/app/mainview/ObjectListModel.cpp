/*
 * Keeps a local copy of a subclass's array in m_objects and turns the array's changes into Qt
 * model notifications. The subclass supplies the array through sourceCount and sourceObjectAt and
 * calls the change hooks in pairs: the about-to hook opens the begin/end bracket, and the after
 * hook updates the copy, the pointer-to-row hash and the connections before closing it. Views
 * therefore see the old rows until the after hook runs. A field change travels from an object's
 * valueChanged signal through objectChanged to refreshRow.
 */
#include "app/mainview/ObjectListModel.h"

#include "store/KalventoDatabaseObject.h"

ObjectListModel::ObjectListModel(QObject *parent) : QAbstractListModel(parent) {}

int ObjectListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_objects.size());
}

QVariant ObjectListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
        return m_header;
    return QAbstractListModel::headerData(section, orientation, role);
}

bool ObjectListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section != 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_header = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

int ObjectListModel::rowOfObject(const QObject *object) const
{
    return m_rows.value(object, -1);
}

void ObjectListModel::refreshRow(int row)
{
    // An object that is not in the list arrives here as row -1 and is ignored.
    if (row >= 0 && row < m_objects.size())
        emit dataChanged(index(row), index(row));
}

void ObjectListModel::refreshAllRows()
{
    if (!m_objects.isEmpty())
        emit dataChanged(index(0), index(int(m_objects.size()) - 1));
}

void ObjectListModel::rebuildRows()
{
    // An insertion or removal shifts all later rows, so the hash is built anew. If an object
    // occurs twice, its last row wins.
    m_rows.clear();
    m_rows.reserve(m_objects.size());
    for (int row = 0; row < m_objects.size(); ++row)
        m_rows.insert(m_objects[row].get(), row);
}

QList<std::shared_ptr<KalventoDatabaseObject>> ObjectListModel::currentSource() const
{
    QList<std::shared_ptr<KalventoDatabaseObject>> objects;
    const int count = sourceCount();
    objects.reserve(count);
    for (int row = 0; row < count; ++row)
        objects.append(sourceObjectAt(row));
    return objects;
}

void ObjectListModel::sourceAboutToInsert(int first, int last)
{
    beginInsertRows(QModelIndex(), first, last);
}

void ObjectListModel::sourceInserted(int first, int last)
{
    // Ascending order keeps each index valid: appending rows 2 and 3 to a list of two first makes
    // it three long, so 3 is then a legal position.
    for (int row = first; row <= last; ++row)
        m_objects.insert(row, sourceObjectAt(row));
    rebuildRows();
    for (int row = first; row <= last; ++row)
        attachObject(m_objects[row].get());
    endInsertRows();
}

void ObjectListModel::sourceAboutToRemove(int first, int last)
{
    beginRemoveRows(QModelIndex(), first, last);
}

void ObjectListModel::sourceRemoved(int first, int last)
{
    // The objects come from the local copy, whose shared pointers keep them alive until they are
    // disconnected.
    for (int row = first; row <= last; ++row)
        detachObject(m_objects[row].get());
    m_objects.remove(first, last - first + 1);
    rebuildRows();
    endRemoveRows();
}

void ObjectListModel::sourceAboutToReset()
{
    beginResetModel();
}

void ObjectListModel::sourceReset()
{
    replaceObjects();
    endResetModel();
}

void ObjectListModel::reloadSource()
{
    // Shared pointers compare by address and in order; an equal list causes no reset, so views
    // keep their selection and scroll position.
    if (currentSource() == m_objects)
        return;
    beginResetModel();
    replaceObjects();
    endResetModel();
}

void ObjectListModel::replaceObjects()
{
    for (const auto &object : std::as_const(m_objects))
        detachObject(object.get());
    m_objects = currentSource();
    rebuildRows();
    for (const auto &object : std::as_const(m_objects))
        attachObject(object.get());
}

void ObjectListModel::attachObject(KalventoDatabaseObject *object)
{
    connect(object, &KalventoDatabaseObject::valueChanged, this,
            [this, object](const QString &key) { objectChanged(object, key); });
}

void ObjectListModel::detachObject(KalventoDatabaseObject *object)
{
    // A lambda connection cannot be named in a disconnect, so everything from this object to the
    // model is dropped, including connections a subclass may have added.
    disconnect(object, nullptr, this, nullptr);
}

void ObjectListModel::objectChanged(KalventoDatabaseObject *object, const QString &)
{
    refreshRow(rowOfObject(object));
}
