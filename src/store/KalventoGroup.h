#pragma once

#include "store/KalventoDatabaseObject.h"

class KalventoDocument;

// A named group of archived documents, with colour tag, lock and an optional monitored folder.
// Its owner is the container.
class KalventoGroup : public KalventoDatabaseObject
{
    Q_OBJECT
    Q_PROPERTY(QString groupTitle READ groupTitle WRITE setGroupTitle NOTIFY groupTitleChanged)
    Q_PROPERTY(QString groupDescription READ groupDescription WRITE setGroupDescription NOTIFY groupDescriptionChanged)
    Q_PROPERTY(int groupColorTag READ groupColorTag WRITE setGroupColorTag NOTIFY groupColorTagChanged)
    Q_PROPERTY(bool isLocked READ isLocked WRITE setIsLocked NOTIFY isLockedChanged)
    Q_PROPERTY(
        bool hasMonitoredFolder READ hasMonitoredFolder WRITE setHasMonitoredFolder NOTIFY hasMonitoredFolderChanged)
    Q_PROPERTY(QString folderPath READ folderPath WRITE setFolderPath NOTIFY folderPathChanged)
    Q_PROPERTY(int documentCount READ documentCount NOTIFY documentCountChanged)

public:
    // A new group with the defaults.
    KalventoGroup();

    QStringList archiveClassChain() const override;
    static const std::vector<Field> &fieldTable();
    static std::shared_ptr<KalventoGroup> createForDecoding();

    QString groupTitle() const { return text(2); }
    void setGroupTitle(const QString &value) { setFieldValue(2, value); }
    QString groupDescription() const { return text(3); }
    void setGroupDescription(const QString &value) { setFieldValue(3, value); }
    QList<std::shared_ptr<KalventoDocument>> documents() const { return m_documents.items; }
    // Replaces the list; documentCount is signalled with it.
    void setDocuments(const QList<std::shared_ptr<KalventoDocument>> &documents);
    int groupColorTag() const { return int(integer(5)); }
    void setGroupColorTag(int value) { setFieldValue(5, qint64(value)); }
    bool isLocked() const { return flag(6); }
    void setIsLocked(bool value) { setFieldValue(6, value); }
    bool hasMonitoredFolder() const { return flag(7); }
    void setHasMonitoredFolder(bool value) { setFieldValue(7, value); }
    QString folderPath() const { return text(8); }
    void setFolderPath(const QString &value) { setFieldValue(8, value); }

    // The number of documents. Code that changes the list in place signals
    // documentCountChanged() itself.
    int documentCount() const { return int(m_documents.items.size()); }
    // The documents' non-empty fileIDs, in list order.
    QStringList folderFileIDs() const;

    bool isGraphWellFormed() const override;

signals:
    void groupTitleChanged();
    void groupDescriptionChanged();
    void documentsChanged();
    void groupColorTagChanged();
    void isLockedChanged();
    void hasMonitoredFolderChanged();
    void folderPathChanged();
    void documentCountChanged();

protected:
    explicit KalventoGroup(Start start);
    PlistValue objectsValue(int index) const override;
    bool setObjectsValue(int index, const PlistValue &value) override;
    void fieldChanged(int index) override;

private:
    KalventoObjectList<KalventoDocument> m_documents;
};
