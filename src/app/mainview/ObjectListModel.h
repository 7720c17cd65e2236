#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <memory>

class KalventoDatabaseObject;

// A list model over an array of model objects that follows the array: the owner's change
// signal hands the new array to setObjects(), which reports a single insertion or removal as
// such and anything else as a reset, and every field change of a row's object redraws that
// row at once.
class ObjectListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ObjectListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

    const QList<std::shared_ptr<KalventoDatabaseObject>> &objects() const { return m_objects; }
    // -1 when the object is not in the list.
    int rowOfObject(const QObject *object) const;
    // Every row redraws (a change that concerns all of them, like the group's lock).
    void refreshAllRows();

protected:
    void setObjects(const QList<std::shared_ptr<KalventoDatabaseObject>> &objects);
    // Called for every object that enters or leaves the list.
    virtual void attachObject(KalventoDatabaseObject *object);
    virtual void detachObject(KalventoDatabaseObject *object);
    // A field of a row's object changed.
    virtual void objectChanged(KalventoDatabaseObject *object, const QString &key);
    void refreshRow(int row);

private:
    void rebuildRows();

    QList<std::shared_ptr<KalventoDatabaseObject>> m_objects;
    QHash<const QObject *, int> m_rows;
    QVariant m_header = QStringLiteral("Title");
};
