#pragma once

#include "app/mainview/ObjectListModel.h"

#include <QPointer>

class DocumentRowImageCache;
class KalventoDocument;
class KalventoGroup;

// The documents list: the documents of one group, in the group's order (the sort proxy
// arranges them). A document's row image comes from the row image cache.
class DocumentsListModel : public ObjectListModel
{
    Q_OBJECT
public:
    explicit DocumentsListModel(DocumentRowImageCache *images, QObject *parent = nullptr);
    ~DocumentsListModel() override;

    void setGroup(const std::shared_ptr<KalventoGroup> &group);
    std::shared_ptr<KalventoGroup> group() const { return m_group; }

    KalventoDocument *documentAt(int row) const;
    std::shared_ptr<KalventoDocument> sharedDocumentAt(int row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static QString fileSizeText(double bytes);

protected:
    int sourceCount() const override;
    std::shared_ptr<KalventoDatabaseObject> sourceObjectAt(int row) const override;
    void attachObject(KalventoDatabaseObject *object) override;
    void objectChanged(KalventoDatabaseObject *object, const QString &key) override;

private:
    std::shared_ptr<KalventoGroup> m_group;
    QPointer<DocumentRowImageCache> m_images;
};
