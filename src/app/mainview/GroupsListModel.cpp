/*
 * Shows a container's groups as single-column rows, reading each value from the group when a view
 * asks for it. Structural changes in the container reach the base class's handlers in
 * before-and-after pairs, and a changed document count refreshes only the row of its group.
 */
#include "app/mainview/GroupsListModel.h"

#include "app/mainview/ListRoles.h"
#include "store/KalventoContainer.h"
#include "store/KalventoGroup.h"

GroupsListModel::GroupsListModel(QObject *parent) : ObjectListModel(parent) {}

GroupsListModel::~GroupsListModel() = default;

void GroupsListModel::setContainer(const std::shared_ptr<KalventoContainer> &container)
{
    // Setting the same container again is not skipped: it is disconnected first, so no signal
    // arrives twice, and the rows are then loaded anew.
    if (m_container)
        disconnect(m_container.get(), nullptr, this, nullptr);
    m_container = container;
    if (KalventoContainer *source = m_container.get()) {
        connect(source, &KalventoContainer::groupsAboutToBeInserted, this, &GroupsListModel::sourceAboutToInsert);
        connect(source, &KalventoContainer::groupsInserted, this, &GroupsListModel::sourceInserted);
        connect(source, &KalventoContainer::groupsAboutToBeRemoved, this, &GroupsListModel::sourceAboutToRemove);
        connect(source, &KalventoContainer::groupsRemoved, this, &GroupsListModel::sourceRemoved);
        connect(source, &KalventoContainer::groupsAboutToBeReset, this, &GroupsListModel::sourceAboutToReset);
        connect(source, &KalventoContainer::groupsReset, this, &GroupsListModel::sourceReset);
    }
    // With a null container sourceCount() is 0, so this empties the list.
    reloadSource();
}

int GroupsListModel::sourceCount() const
{
    return m_container ? m_container->groupCount() : 0;
}

std::shared_ptr<KalventoDatabaseObject> GroupsListModel::sourceObjectAt(int row) const
{
    return m_container ? m_container->groupAt(row) : nullptr;
}

KalventoGroup *GroupsListModel::groupAt(int row) const
{
    // The temporary shared pointer ends here, but the model's list still holds the group, so the
    // result stays valid while the row does.
    return sharedGroupAt(row).get();
}

std::shared_ptr<KalventoGroup> GroupsListModel::sharedGroupAt(int row) const
{
    if (row < 0 || row >= objects().size())
        return nullptr;
    return std::static_pointer_cast<KalventoGroup>(objects()[row]);
}

void GroupsListModel::attachObject(KalventoDatabaseObject *object)
{
    ObjectListModel::attachObject(object);
    // The badge follows the count, also when it is only announced.
    auto *group = static_cast<KalventoGroup *>(object);
    // The row is looked up when the count changes, as rows may have shifted since the group was
    // attached.
    connect(group, &KalventoGroup::documentCountChanged, this, [this, group] { refreshRow(rowOfObject(group)); });
}

QVariant GroupsListModel::data(const QModelIndex &index, int role) const
{
    const KalventoGroup *group = groupAt(index.row());
    // An invalid index has row -1 and therefore no group, so it gets an empty value as well.
    if (!group || index.column() != 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case ListRoles::Title:
        return group->groupTitle();
    case Qt::ToolTipRole:
    case ListRoles::Description:
        return group->groupDescription();
    case ListRoles::ColorTag:
        return group->groupColorTag();
    case ListRoles::IsLocked:
        return group->isLocked();
    case ListRoles::BadgeText:
        return QString::number(group->documentCount());
    case ListRoles::Object:
        // The variant needs a non-const QObject pointer, hence the const_cast. It does not keep
        // the group alive, so a receiver that stores it needs its own reference.
        return QVariant::fromValue(static_cast<QObject *>(const_cast<KalventoGroup *>(group)));
    default:
        return QVariant();
    }
}
