#pragma once

#include "app/mainview/ListController.h"

#include <memory>

class GroupsListModel;
class KalventoContainer;
class KalventoGroup;

// The groups list's controller: the container's groups in their own order.
class GroupsController : public ListController
{
    Q_OBJECT
public:
    explicit GroupsController(QObject *parent = nullptr);

    GroupsListModel *groupsModel() const;
    void setContainer(const std::shared_ptr<KalventoContainer> &container);
    std::shared_ptr<KalventoContainer> container() const;

    QList<std::shared_ptr<KalventoGroup>> arrangedGroups() const;
    std::shared_ptr<KalventoGroup> groupAtArrangedIndex(int index) const;
    // The first selected group.
    std::shared_ptr<KalventoGroup> currentGroup() const;

    // Appends the group to the container's groups and selects it.
    void addObject(const std::shared_ptr<KalventoGroup> &group);
    // Takes the group at the arranged index out of the container's groups.
    void removeObjectAtArrangedObjectIndex(int index);
};
