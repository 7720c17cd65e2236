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
    void setGroups(const QList<std::shared_ptr<KalventoGroup>> &groups);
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
