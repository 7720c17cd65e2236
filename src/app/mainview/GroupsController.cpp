/*
 * Gives access to a container's groups by arranged index, through a plain proxy for which no sort
 * is set here. Additions and removals are made on the container, and its signals bring them back
 * into the list through the model.
 */
#include "app/mainview/GroupsController.h"

#include "app/mainview/GroupsListModel.h"
#include "store/KalventoContainer.h"
#include "store/KalventoGroup.h"

#include <QSortFilterProxyModel>

GroupsController::GroupsController(QObject *parent)
    : ListController(new GroupsListModel, new QSortFilterProxyModel, parent)
{}

GroupsListModel *GroupsController::groupsModel() const
{
    return static_cast<GroupsListModel *>(content());
}

void GroupsController::setContainer(const std::shared_ptr<KalventoContainer> &container)
{
    groupsModel()->setContainer(container);
}

std::shared_ptr<KalventoContainer> GroupsController::container() const
{
    return groupsModel()->container();
}

QList<std::shared_ptr<KalventoGroup>> GroupsController::arrangedGroups() const
{
    QList<std::shared_ptr<KalventoGroup>> groups;
    for (int index = 0; index < arrangedCount(); ++index)
        groups.append(groupAtArrangedIndex(index));
    return groups;
}

std::shared_ptr<KalventoGroup> GroupsController::groupAtArrangedIndex(int index) const
{
    // A content row outside the model gives null, so currentGroup() is null when the selection
    // index maps to no row.
    return groupsModel()->sharedGroupAt(contentRowOfArrangedIndex(index));
}

std::shared_ptr<KalventoGroup> GroupsController::currentGroup() const
{
    return groupAtArrangedIndex(selectionIndex());
}

void GroupsController::addObject(const std::shared_ptr<KalventoGroup> &group)
{
    const std::shared_ptr<KalventoContainer> owner = container();
    if (!owner || !group)
        return;
    // Appended before selecting, since the group has no arranged index until the model has taken
    // in its row.
    owner->appendGroups({group});
    setSelectionIndex(arrangedIndexOfObject(group.get()));
}

void GroupsController::removeObjectAtArrangedObjectIndex(int index)
{
    const std::shared_ptr<KalventoContainer> owner = container();
    const std::shared_ptr<KalventoGroup> group = groupAtArrangedIndex(index);
    if (!owner || !group)
        return;
    // The position is looked up by the group itself, so the removal does not depend on the proxy
    // and the container sharing one order.
    owner->removeGroups(owner->indexOfGroup(group.get()));
}
