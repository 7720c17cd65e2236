#pragma once

#include "platform/archive/Archivable.h"
#include "platform/archive/ForeignArchivedObject.h"
#include "store/KalventoOwner.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <algorithm>
#include <vector>

// Base of every model object: the unretained owner link, the common fields, key-value setting
// with the change climb, and coding by a table of fields.
//
// Every field is kept as the value the archive holds (PlistValue), so a field that an older
// archive lacks stays nil, reads as NO, 0 or empty, and is written back as missing. Typed
// setters are the plain setters: they emit the field's change signal and mark nothing.
// setValue() and setValueForKeyPath() are the key-value setters: they set and then start the
// change climb.
//
// The graph is owned through std::shared_ptr; QObject parenting is never used.
class KalventoDatabaseObject : public QObject, public Archivable, public KalventoOwner
{
    Q_OBJECT
    Q_PROPERTY(QString uniqueID READ uniqueID WRITE setUniqueID NOTIFY uniqueIDChanged)
    Q_PROPERTY(QDateTime creationDate READ creationDate WRITE setCreationDate NOTIFY creationDateChanged)

public:
    enum class FieldKind {
        Text,
        Date,
        Flag,
        Integer,
        Real,
        Texts, // array of texts
        Dictionary,
        Objects, // array of model objects, kept typed by the subclass
    };
    struct Field
    {
        const char *key;
        FieldKind kind;
    };

    ~KalventoDatabaseObject() override;

    // The owner. Hides QObject::parent(), which the model never uses.
    KalventoOwner *parent() const;
    void setParent(KalventoOwner *owner);
    Document *document() const override;

    QString uniqueID() const { return text(0); }
    void setUniqueID(const QString &value) { setFieldValue(0, value); }
    QDateTime creationDate() const { return date(1); }
    void setCreationDate(const QDateTime &value) { setFieldValue(1, value); }
    PlistDictionary properties() const;
    void setProperties(const PlistDictionary &value);
    QString databaseObjectUniqueID() const { return uniqueID(); }
    QDateTime databaseObjectCreationDate() const { return creationDate(); }

    // Key-value setting: sets the field named `key` and starts the change climb. An invalid
    // QVariant sets nil. False (and nothing set) for an unknown key or an unconvertible value.
    bool setValue(const QString &key, const QVariant &value);
    // "properties.<name>" sets one entry of the open dictionary; "parent.<path>" goes on at the
    // owner when that is a model object. Either way the climb starts here too.
    bool setValueForKeyPath(const QString &keyPath, const QVariant &value);
    // Passes a change one owner up. Objects without an owner mark nothing.
    void valuesChanged() override;
    void checkAgainstNIL() {}

    // The coder keys in coding order, and the stored value under one (nil when nil or unknown).
    QStringList coderKeys() const;
    PlistValue storedValue(const QString &key) const;
    // Plain setter by coder key: false for an unknown key or a value of the wrong type.
    bool setStoredValue(const QString &key, const PlistValue &value);

    // False when the archive held a value of the wrong type for a field of this object or of
    // an object below it: a crafted or damaged database, refused by the reader.
    virtual bool isGraphWellFormed() const { return m_wellFormed; }

    void encodeWithCoder(KeyedArchiver &coder) const override;
    void initWithCoder(KeyedUnarchiver &coder) override;

signals:
    void uniqueIDChanged();
    void creationDateChanged();
    void parentChanged();
    // After every change of a stored field, following the field's own signal.
    void valueChanged(const QString &key);

protected:
    // Decoded objects start with every field nil; new ones get the common defaults.
    enum class Start { New, ForDecoding };
    KalventoDatabaseObject(const std::vector<Field> &fields, Start start);

    const std::vector<Field> &fields() const { return *m_fields; }
    int fieldIndex(const QString &key) const;
    int propertiesIndex() const { return int(m_fields->size()) - 1; }

    QString text(int index) const { return m_values[size_t(index)].toString(); }
    QDateTime date(int index) const { return m_values[size_t(index)].toDate(); }
    bool flag(int index) const { return m_values[size_t(index)].toBool(); }
    qint64 integer(int index) const { return m_values[size_t(index)].toInteger(); }
    double real(int index) const { return m_values[size_t(index)].toReal(); }
    QStringList texts(int index) const;
    const PlistValue &rawValue(int index) const { return m_values[size_t(index)]; }

    // Plain setters: store, then signal. Setting a typed value never makes it nil.
    void setFieldValue(int index, const PlistValue &value);
    void setTexts(int index, const QStringList &value);
    // A default of a new object: stored without signals.
    void setInitialValue(int index, const PlistValue &value) { m_values[size_t(index)] = value; }

    // Objects fields: the subclass keeps them typed.
    virtual PlistValue objectsValue(int index) const;
    // False when `value` is not nil and not an array of the field's class.
    virtual bool setObjectsValue(int index, const PlistValue &value);
    // After a field changed (its signal is already out): dependent signals.
    virtual void fieldChanged(int index);

    void markIllFormed() { m_wellFormed = false; }
    // The field's own signal, valueChanged() and fieldChanged().
    void emitFieldSignals(int index);

private:
    static bool fitsKind(const PlistValue &value, FieldKind kind);
    PlistValue fromVariant(int index, const QVariant &value, bool *ok) const;

    const std::vector<Field> *m_fields;
    std::vector<PlistValue> m_values;
    KalventoOwner *m_parent = nullptr;
    QPointer<QObject> m_parentGuard;
    bool m_wellFormed = true;
};

// A typed array field of model objects that keeps what the archive held: nil stays nil,
// and the mutable flag survives a round trip.
template<typename T>
struct KalventoObjectList
{
    QList<std::shared_ptr<T>> items;
    bool isNil = false;
    bool isMutable = true;
    // Elements of classes this program does not know, with their places in the list as read:
    // the model never sees them, and they go back to the same places when written.
    QList<std::pair<qsizetype, PlistValue>> foreign;

    PlistValue toValue() const
    {
        if (isNil)
            return PlistValue();
        PlistArray array;
        array.reserve(items.size() + foreign.size());
        for (const auto &item : items)
            array.append(PlistValue(item));
        for (const auto &[place, element] : foreign)
            array.insert(std::min(place, array.size()), element);
        return PlistValue(array, isMutable);
    }
    // False (and nothing changed) when `value` holds anything but objects of class T.
    bool assign(const PlistValue &value)
    {
        if (value.isNil()) {
            items.clear();
            isNil = true;
            return true;
        }
        if (!value.isArray())
            return false;
        QList<std::shared_ptr<T>> decoded;
        QList<std::pair<qsizetype, PlistValue>> kept;
        const PlistArray array = value.toArray();
        decoded.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            const PlistValue &element = array[i];
            std::shared_ptr<T> object = element.template toObject<T>();
            if (object)
                decoded.append(std::move(object));
            else if (ForeignArchivedObject::isForeign(element))
                kept.append({i, element});
            else
                return false;
        }
        items = std::move(decoded);
        foreign = std::move(kept);
        isNil = false;
        isMutable = value.isMutable();
        return true;
    }
    void set(const QList<std::shared_ptr<T>> &list)
    {
        items = list;
        isNil = false;
    }
    bool canInsertAt(int row) const { return row >= 0 && row <= items.size(); }
    bool canRemove(int row, int count) const { return row >= 0 && count > 0 && row + count <= items.size(); }
    void insert(int row, const QList<std::shared_ptr<T>> &list)
    {
        items.insert(row, list.size(), nullptr);
        std::copy(list.begin(), list.end(), items.begin() + row);
        isNil = false;
    }
    void remove(int row, int count) { items.remove(row, count); }
};
