#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <memory>

class KalventoDatabaseObject;

// A list model over an array of model objects that mirrors the array: its owner's
// about-to/after signals of inserted, removed and reset rows map one to one onto the model's
// begin/end calls, and every field change of a row's object redraws that row at once.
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
    // The mirrored array.
    virtual int sourceCount() const = 0;
    virtual std::shared_ptr<KalventoDatabaseObject> sourceObjectAt(int row) const = 0;

    // The owner's change signals, in pairs (rows inclusive).
    void sourceAboutToInsert(int first, int last);
    void sourceInserted(int first, int last);
    void sourceAboutToRemove(int first, int last);
    void sourceRemoved(int first, int last);
    void sourceAboutToReset();
    void sourceReset();
    // A new owner: a reset, unless it holds the same objects.
    void reloadSource();
    // Called for every object that enters or leaves the list.
    virtual void attachObject(KalventoDatabaseObject *object);
    virtual void detachObject(KalventoDatabaseObject *object);
    // A field of a row's object changed.
    virtual void objectChanged(KalventoDatabaseObject *object, const QString &key);
    void refreshRow(int row);

private:
    void rebuildRows();
    QList<std::shared_ptr<KalventoDatabaseObject>> currentSource() const;
    void replaceObjects();

    QList<std::shared_ptr<KalventoDatabaseObject>> m_objects;
    QHash<const QObject *, int> m_rows;
    QVariant m_header = QStringLiteral("Title");
};
