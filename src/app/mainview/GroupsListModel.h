/*
 * Presents one container's groups as list rows. The base class gets its row count and row objects
 * through the protected overrides, while the container sits behind a shared pointer.
 */
#pragma once

#include "app/mainview/ObjectListModel.h"

class KalventoContainer;
class KalventoGroup;

// The groups list: the container's groups in list order.
class GroupsListModel : public ObjectListModel
{
    Q_OBJECT
public:
    explicit GroupsListModel(QObject *parent = nullptr);
    ~GroupsListModel() override;

    void setContainer(const std::shared_ptr<KalventoContainer> &container);
    std::shared_ptr<KalventoContainer> container() const { return m_container; }

    KalventoGroup *groupAt(int row) const;
    std::shared_ptr<KalventoGroup> sharedGroupAt(int row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    int sourceCount() const override;
    std::shared_ptr<KalventoDatabaseObject> sourceObjectAt(int row) const override;
    void attachObject(KalventoDatabaseObject *object) override;

private:
    // Shared ownership, so the container cannot go away while the model still lists its groups.
    std::shared_ptr<KalventoContainer> m_container;
};
