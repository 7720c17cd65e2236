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
    std::shared_ptr<KalventoDocument> documentAt(int row) const { return m_documents.items.value(row); }
    // -1 when the document is not in the list.
    int indexOfDocument(const KalventoDocument *document) const;
    // Replaces the whole list (a reset); documentCount is signalled with it.
    void setDocuments(const QList<std::shared_ptr<KalventoDocument>> &documents);
    // Inserts before `row` (0 to documentCount); false and nothing changed for another row.
    // The owner link is the caller's.
    bool insertDocuments(int row, const QList<std::shared_ptr<KalventoDocument>> &documents);
    bool appendDocuments(const QList<std::shared_ptr<KalventoDocument>> &documents)
    {
        return insertDocuments(documentCount(), documents);
    }
    // Removes `count` documents from `row` on; false and nothing changed for a range outside the list.
    bool removeDocuments(int row, int count = 1);
    int groupColorTag() const { return int(integer(5)); }
    void setGroupColorTag(int value) { setFieldValue(5, qint64(value)); }
    bool isLocked() const { return flag(6); }
    void setIsLocked(bool value) { setFieldValue(6, value); }
    bool hasMonitoredFolder() const { return flag(7); }
    void setHasMonitoredFolder(bool value) { setFieldValue(7, value); }
    QString folderPath() const { return text(8); }
    void setFolderPath(const QString &value) { setFieldValue(8, value); }

    // The number of documents, announced with every change of the list.
    int documentCount() const { return int(m_documents.items.size()); }
    // The will-change and did-change of documentCount without a change of the list, so the
    // badges that show it redraw.
    void announceDocumentCount();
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
    void documentCountAboutToChange();
    void documentCountChanged();
    // The rows of a change of the documents list, inclusive; the after-signal follows the
    // change, and then the key-value signals (documentsChanged, documentCountChanged).
    void documentsAboutToBeInserted(int first, int last);
    void documentsInserted(int first, int last);
    void documentsAboutToBeRemoved(int first, int last);
    void documentsRemoved(int first, int last);
    void documentsAboutToBeReset();
    void documentsReset();

protected:
    explicit KalventoGroup(Start start);
    PlistValue objectsValue(int index) const override;
    bool setObjectsValue(int index, const PlistValue &value) override;
    void fieldChanged(int index) override;

private:
    KalventoObjectList<KalventoDocument> m_documents;
};
