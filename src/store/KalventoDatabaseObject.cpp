/*
 * Keeps an object's values in an array laid out by a static field table, and derives key lookup,
 * type checks, signals and archiving from that table. A change by key runs from setValue through
 * fromVariant and setStoredValue to the field signals, and is then reported to the owner by
 * valuesChanged. The index-based setters enter at setFieldValue, so they send signals but do not
 * call valuesChanged. Decoding fills plain fields without signals and marks the object ill-formed
 * instead of stopping at a bad value.
 */
#include "store/KalventoDatabaseObject.h"

#include "platform/Clock.h"
#include "platform/ProcessInfo.h"
#include "platform/archive/KeyedArchiver.h"
#include "platform/archive/KeyedUnarchiver.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QtDebug>

namespace {
// An entry of the open dictionary: texts, flags, numbers, dates and data.
PlistValue plainValueFromVariant(const QVariant &value, bool *ok)
{
    *ok = true;
    // An invalid variant becomes nil with `ok` still true; setValueForKeyPath takes that as a
    // request to remove the entry. Types not listed here, such as lists and maps, are refused.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return PlistValue();
    case QMetaType::QString:
        return PlistValue(value.toString());
    case QMetaType::Bool:
        return PlistValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return PlistValue(qint64(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return PlistValue(value.toDouble());
    case QMetaType::QDateTime:
        return PlistValue(value.toDateTime());
    case QMetaType::QByteArray:
        return PlistValue(value.toByteArray());
    default:
        *ok = false;
        return PlistValue();
    }
}
} // namespace

// Only the address of `fields` is kept, so the table must outlive the object. A new object fills
// fields 0 and 1, which every table must therefore reserve for the identifier and the creation
// date. One made for decoding starts with nil everywhere and waits for initWithCoder.
KalventoDatabaseObject::KalventoDatabaseObject(const std::vector<Field> &fields, Start start)
    : m_fields(&fields), m_values(fields.size())
{
    if (start == Start::New) {
        m_values[0] = PlistValue(ProcessInfo::globallyUniqueString());
        m_values[1] = PlistValue(Clock::now());
        m_values[size_t(propertiesIndex())] = PlistValue(PlistDictionary(), true);
    }
}

KalventoDatabaseObject::~KalventoDatabaseObject() = default;

// The owner is held by a raw pointer, which counts only while the QPointer beside it is set; once
// the owner is deleted this answers null.
KalventoOwner *KalventoDatabaseObject::parent() const
{
    return m_parentGuard ? m_parent : nullptr;
}

void KalventoDatabaseObject::setParent(KalventoOwner *owner)
{
    m_parent = owner;
    // KalventoOwner is an interface, so the QObject side of the same owner is looked up to watch
    // its lifetime. An owner without one could not be watched and is treated as no owner.
    m_parentGuard = dynamic_cast<QObject *>(owner);
    if (owner && !m_parentGuard)
        m_parent = nullptr;
    emit parentChanged();
    // -1 stands for the parent, which is no field of the table; overrides must not use it as an
    // index.
    fieldChanged(-1);
}

Document *KalventoDatabaseObject::document() const
{
    KalventoOwner *owner = parent();
    return owner ? owner->document() : nullptr;
}

PlistDictionary KalventoDatabaseObject::properties() const
{
    return rawValue(propertiesIndex()).toDictionary();
}

void KalventoDatabaseObject::setProperties(const PlistDictionary &value)
{
    setFieldValue(propertiesIndex(), PlistValue(value, true));
}

QStringList KalventoDatabaseObject::texts(int index) const
{
    QStringList result;
    for (const PlistValue &item : rawValue(index).toArray())
        result.append(item.toString());
    return result;
}

// An empty list is stored as an empty array, not as nil.
void KalventoDatabaseObject::setTexts(int index, const QStringList &value)
{
    PlistArray array;
    array.reserve(value.size());
    for (const QString &item : value)
        array.append(PlistValue(item));
    setFieldValue(index, PlistValue(array, true));
}

int KalventoDatabaseObject::fieldIndex(const QString &key) const
{
    for (size_t i = 0; i < m_fields->size(); ++i)
        if (key == QLatin1String((*m_fields)[i].key))
            return int(i);
    return -1;
}

QStringList KalventoDatabaseObject::coderKeys() const
{
    QStringList keys;
    for (const Field &field : *m_fields)
        keys.append(QString::fromLatin1(field.key));
    return keys;
}

// An unknown key gives nil, just as a known field without a value does. Object lists are asked
// from the subclass, because their slot in m_values is not used.
PlistValue KalventoDatabaseObject::storedValue(const QString &key) const
{
    const int index = fieldIndex(key);
    if (index < 0)
        return PlistValue();
    if ((*m_fields)[size_t(index)].kind == FieldKind::Objects)
        return objectsValue(index);
    return m_values[size_t(index)];
}

// Returns false before anything is stored or signalled when the key is unknown or the value does
// not fit. It does not call valuesChanged; setValue does that after a success.
bool KalventoDatabaseObject::setStoredValue(const QString &key, const PlistValue &value)
{
    const int index = fieldIndex(key);
    if (index < 0)
        return false;
    if ((*m_fields)[size_t(index)].kind == FieldKind::Objects) {
        if (!setObjectsValue(index, value))
            return false;
        // setObjectsValue does not send the field signals itself, so they follow here.
        emitFieldSignals(index);
        return true;
    }
    if (!fitsKind(value, (*m_fields)[size_t(index)].kind))
        return false;
    setFieldValue(index, value);
    return true;
}

// Takes the value as it comes: the kind must have been checked by the caller, and the signals go
// out even when the value is the same as before.
void KalventoDatabaseObject::setFieldValue(int index, const PlistValue &value)
{
    m_values[size_t(index)] = value;
    emitFieldSignals(index);
}

// Finds the notify signal by name, so a Q_PROPERTY must be spelled like its field key.
// metaObject() is virtual and therefore includes the subclass's properties. For field 2 of a
// KalventoContainer the order is containerTitleChanged(), valueChanged("containerTitle"),
// fieldChanged(2).
void KalventoDatabaseObject::emitFieldSignals(int index)
{
    const char *key = (*m_fields)[size_t(index)].key;
    const QMetaObject *meta = metaObject();
    const int propertyIndex = meta->indexOfProperty(key);
    if (propertyIndex >= 0) {
        const QMetaProperty property = meta->property(propertyIndex);
        if (property.hasNotifySignal())
            property.notifySignal().invoke(this, Qt::DirectConnection);
    }
    emit valueChanged(QString::fromLatin1(key));
    fieldChanged(index);
}

// The two defaults serve classes without object lists: nothing to read, and any value refused.
PlistValue KalventoDatabaseObject::objectsValue(int) const
{
    return PlistValue();
}

bool KalventoDatabaseObject::setObjectsValue(int, const PlistValue &)
{
    return false;
}

void KalventoDatabaseObject::fieldChanged(int) {}

bool KalventoDatabaseObject::fitsKind(const PlistValue &value, FieldKind kind)
{
    // Nil means "no value" and fits every kind.
    if (value.isNil())
        return true;
    switch (kind) {
    case FieldKind::Text:
        return value.isString();
    case FieldKind::Date:
        return value.isDate();
    case FieldKind::Flag:
    case FieldKind::Integer:
    case FieldKind::Real:
        // The three number kinds are not told apart, so a whole number also passes for a Real
        // field.
        return value.isNumber();
    case FieldKind::Texts:
        if (!value.isArray())
            return false;
        // A single entry that is not text refuses the whole array; an empty array passes.
        for (const PlistValue &item : value.toArray())
            if (!item.isString())
                return false;
        return true;
    case FieldKind::Dictionary:
        return value.isDictionary();
    case FieldKind::Objects:
        return false;
    }
    return false;
}

// The field's kind decides the result, not the type of the variant: the number 12 becomes "12" in
// a Text field, and the text "12" becomes 12 in an Integer field. An invalid variant clears the
// field. Dictionaries and object lists cannot be set this way.
PlistValue KalventoDatabaseObject::fromVariant(int index, const QVariant &value, bool *ok) const
{
    *ok = true;
    if (!value.isValid())
        return PlistValue();
    switch ((*m_fields)[size_t(index)].kind) {
    case FieldKind::Text:
        if (value.canConvert<QString>())
            return PlistValue(value.toString());
        break;
    case FieldKind::Date:
        if (value.canConvert<QDateTime>())
            return PlistValue(value.toDateTime());
        break;
    case FieldKind::Flag:
        if (value.canConvert<bool>())
            return PlistValue(value.toBool());
        break;
    case FieldKind::Integer:
        if (value.canConvert<qlonglong>())
            return PlistValue(qint64(value.toLongLong()));
        break;
    case FieldKind::Real:
        if (value.canConvert<double>())
            return PlistValue(value.toDouble());
        break;
    case FieldKind::Texts:
        if (value.canConvert<QStringList>()) {
            PlistArray array;
            for (const QString &item : value.toStringList())
                array.append(PlistValue(item));
            return PlistValue(array, true);
        }
        break;
    case FieldKind::Dictionary:
    case FieldKind::Objects:
        break;
    }
    *ok = false;
    return PlistValue();
}

bool KalventoDatabaseObject::setValue(const QString &key, const QVariant &value)
{
    const int index = fieldIndex(key);
    // Starts as false, so that an unknown key, for which fromVariant is not called, ends in the
    // warning.
    bool ok = false;
    const PlistValue converted = index >= 0 ? fromVariant(index, value, &ok) : PlistValue();
    if (!ok || !setStoredValue(key, converted)) {
        qWarning("setValue: cannot set key \"%s\" of %s", qPrintable(key), qPrintable(archiveClassName()));
        return false;
    }
    valuesChanged();
    return true;
}

// Understands a plain key and two prefixes. "properties.colour" sets one entry of the open
// dictionary, while "properties.a.b" is refused. "parent." hands the rest to the owner, so
// "parent.parent.x" climbs one level with each call.
bool KalventoDatabaseObject::setValueForKeyPath(const QString &keyPath, const QVariant &value)
{
    const qsizetype dot = keyPath.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return setValue(keyPath, value);
    const QString first = keyPath.left(dot);
    const QString rest = keyPath.mid(dot + 1);
    bool done = false;
    if (first == QLatin1String("properties") && !rest.isEmpty() && !rest.contains(QLatin1Char('.'))) {
        bool ok = true;
        const PlistValue entry = plainValueFromVariant(value, &ok);
        if (ok) {
            PlistDictionary dictionary = properties();
            if (entry.isNil())
                dictionary.remove(rest);
            else
                dictionary.insert(rest, entry);
            // Stored as a whole dictionary, so that the usual field signals go out for a change of
            // one entry.
            setProperties(dictionary);
            done = true;
        }
    } else if (first == QLatin1String("parent")) {
        // An owner that is not a KalventoDatabaseObject leaves `done` false, and the path is
        // refused below.
        if (auto *owner = dynamic_cast<KalventoDatabaseObject *>(parent()))
            done = owner->setValueForKeyPath(rest, value);
    }
    if (!done) {
        qWarning("setValueForKeyPath: cannot set \"%s\" of %s", qPrintable(keyPath), qPrintable(archiveClassName()));
        return false;
    }
    valuesChanged();
    return true;
}

// An object without a living owner has nobody to tell, and the change stays local.
void KalventoDatabaseObject::valuesChanged()
{
    if (KalventoOwner *owner = parent())
        owner->scheduleValuesChanged();
}

// Writes every field in table order, nil ones included, under the keys that initWithCoder reads
// back.
void KalventoDatabaseObject::encodeWithCoder(KeyedArchiver &coder) const
{
    for (size_t i = 0; i < m_fields->size(); ++i) {
        const Field &field = (*m_fields)[i];
        const PlistValue value = field.kind == FieldKind::Objects ? objectsValue(int(i)) : m_values[i];
        coder.encodeObject(value, QString::fromLatin1(field.key));
    }
}

// Meant for an object made with Start::ForDecoding. A bad field does not end the loop, so the
// remaining fields are still read.
void KalventoDatabaseObject::initWithCoder(KeyedUnarchiver &coder)
{
    for (size_t i = 0; i < m_fields->size(); ++i) {
        const Field &field = (*m_fields)[i];
        const PlistValue value = coder.decodeObject(QString::fromLatin1(field.key));
        if (field.kind == FieldKind::Objects) {
            if (!setObjectsValue(int(i), value))
                markIllFormed();
        } else if (fitsKind(value, field.kind) || ForeignArchivedObject::isForeign(value)) {
            // Something this program does not know is kept, unseen, for the next save.
            m_values[i] = value;
        } else {
            // The value is dropped and the slot keeps what it had, which is nil in an object made
            // for decoding.
            markIllFormed();
        }
    }
}
