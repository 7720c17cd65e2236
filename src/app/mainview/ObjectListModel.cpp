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
    m_rows.clear();
    m_rows.reserve(m_objects.size());
    for (int row = 0; row < m_objects.size(); ++row)
        m_rows.insert(m_objects[row].get(), row);
}

void ObjectListModel::setObjects(const QList<std::shared_ptr<KalventoDatabaseObject>> &objects)
{
    if (objects == m_objects)
        return;
    const qsizetype oldSize = m_objects.size();
    const qsizetype newSize = objects.size();
    // The first place where the two lists part.
    qsizetype first = 0;
    while (first < oldSize && first < newSize && m_objects[first] == objects[first])
        ++first;
    auto sameTail = [&](qsizetype fromOld, qsizetype fromNew) {
        for (; fromOld < oldSize && fromNew < newSize; ++fromOld, ++fromNew) {
            if (m_objects[fromOld] != objects[fromNew])
                return false;
        }
        return fromOld == oldSize && fromNew == newSize;
    };
    if (newSize == oldSize + 1 && sameTail(first, first + 1)) {
        beginInsertRows(QModelIndex(), int(first), int(first));
        m_objects = objects;
        rebuildRows();
        attachObject(objects[first].get());
        endInsertRows();
        return;
    }
    if (newSize + 1 == oldSize && sameTail(first + 1, first)) {
        beginRemoveRows(QModelIndex(), int(first), int(first));
        const std::shared_ptr<KalventoDatabaseObject> removed = m_objects[first];
        detachObject(removed.get());
        m_objects = objects;
        rebuildRows();
        endRemoveRows();
        return;
    }
    beginResetModel();
    for (const auto &object : std::as_const(m_objects))
        detachObject(object.get());
    m_objects = objects;
    rebuildRows();
    for (const auto &object : std::as_const(m_objects))
        attachObject(object.get());
    endResetModel();
}

void ObjectListModel::attachObject(KalventoDatabaseObject *object)
{
    connect(object, &KalventoDatabaseObject::valueChanged, this,
            [this, object](const QString &key) { objectChanged(object, key); });
}

void ObjectListModel::detachObject(KalventoDatabaseObject *object)
{
    disconnect(object, nullptr, this, nullptr);
}

void ObjectListModel::objectChanged(KalventoDatabaseObject *object, const QString &)
{
    refreshRow(rowOfObject(object));
}
