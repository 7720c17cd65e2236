#pragma once

#include "store/KalventoDatabaseObject.h"

class KalventoGroup;
class KalventoLogObject;

// The root of an archive: its title and description, the groups in list order and the audit
// log, oldest first. Its owner is the Document.
class KalventoContainer : public KalventoDatabaseObject
{
    Q_OBJECT
    Q_PROPERTY(QString containerTitle READ containerTitle WRITE setContainerTitle NOTIFY containerTitleChanged)
    Q_PROPERTY(QString containerDescription READ containerDescription WRITE setContainerDescription NOTIFY
                   containerDescriptionChanged)

public:
    // A new container with the defaults of a new archive.
    KalventoContainer();

    QStringList archiveClassChain() const override;
    static const std::vector<Field> &fieldTable();
    static std::shared_ptr<KalventoContainer> createForDecoding();

    QString containerTitle() const { return text(2); }
    void setContainerTitle(const QString &value) { setFieldValue(2, value); }
    QString containerDescription() const { return text(3); }
    void setContainerDescription(const QString &value) { setFieldValue(3, value); }
    QList<std::shared_ptr<KalventoGroup>> groups() const { return m_groups.items; }
    int groupCount() const { return int(m_groups.items.size()); }
    std::shared_ptr<KalventoGroup> groupAt(int row) const { return m_groups.items.value(row); }
    // -1 when the group is not in the list.
    int indexOfGroup(const KalventoGroup *group) const;
    // Replaces the whole list (a reset).
    void setGroups(const QList<std::shared_ptr<KalventoGroup>> &groups);
    // Inserts before `row` (0 to groupCount); false and nothing changed for another row.
    // The owner link is the caller's.
    bool insertGroups(int row, const QList<std::shared_ptr<KalventoGroup>> &groups);
    bool appendGroups(const QList<std::shared_ptr<KalventoGroup>> &groups)
    {
        return insertGroups(groupCount(), groups);
    }
    // Removes `count` groups from `row` on; false and nothing changed for a range outside the list.
    bool removeGroups(int row, int count = 1);
    QList<std::shared_ptr<KalventoLogObject>> logs() const { return m_logs.items; }
    void setLogs(const QList<std::shared_ptr<KalventoLogObject>> &logs);

    // The container answers `container` as the Document does.
    KalventoContainer *container() { return this; }
    // A container belongs to no group: logs "Idiot!" and answers nothing.
    KalventoGroup *group() const;
    // The groups with a monitored folder, in list order.
    QList<std::shared_ptr<KalventoGroup>> folderGroupsArray() const;

    bool isGraphWellFormed() const override;

signals:
    void containerTitleChanged();
    void containerDescriptionChanged();
    void groupsChanged();
    // The rows of a change of the groups list, inclusive; the after-signal follows the change,
    // and then groupsChanged().
    void groupsAboutToBeInserted(int first, int last);
    void groupsInserted(int first, int last);
    void groupsAboutToBeRemoved(int first, int last);
    void groupsRemoved(int first, int last);
    void groupsAboutToBeReset();
    void groupsReset();
    void logsChanged();

protected:
    explicit KalventoContainer(Start start);
    PlistValue objectsValue(int index) const override;
    bool setObjectsValue(int index, const PlistValue &value) override;
    void fieldChanged(int index) override;

private:
    KalventoObjectList<KalventoGroup> m_groups;
    KalventoObjectList<KalventoLogObject> m_logs;
};
