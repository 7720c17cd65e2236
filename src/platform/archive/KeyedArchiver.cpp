/*
 * Turns a tree of PlistValue objects into a binary property list laid out as an NSKeyedArchiver
 * archive. encode() dispatches on the value's type, numbers each stored object with a UID (its
 * index in "$objects") and hands the contents to one BinaryPlistWriter. Containers recurse through
 * encode(), while custom objects call back through the public encode methods, which fill the frame
 * on top of a stack. UID 0 is "$null", so archive() must store that first; 0 also doubles as
 * "nothing" in the lookup tables. A failure sets a flag that stops further encoding and makes the
 * whole archive fail.
 */
#include "platform/archive/KeyedArchiver.h"

#include "platform/AtomicFile.h"
#include "platform/archive/ArchiveLimits.h"
#include "platform/archive/BinaryPlistWriter.h"
#include "platform/archive/PlistDate.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
using Ref = BinaryPlistWriter::Ref;
// Marks a slot in m_keys or m_uidRefs whose object has not been written yet.
constexpr Ref NoRef = ~Ref(0);

// Short strings (kinds, extensions, tags) are archived once however often they occur, as
// the platform does for its shared string objects; longer ones rarely repeat and are not
// worth the lookup.
constexpr qsizetype UniqueStringLength = 24;

// Each chain runs from the class itself up to NSObject. The first entry becomes "$classname" and
// is also the name under which classUid() remembers the class.
const QStringList MutableArrayChain = {QStringLiteral("NSMutableArray"), QStringLiteral("NSArray"),
                                       QStringLiteral("NSObject")};
const QStringList ArrayChain = {QStringLiteral("NSArray"), QStringLiteral("NSObject")};
const QStringList MutableDictionaryChain = {QStringLiteral("NSMutableDictionary"), QStringLiteral("NSDictionary"),
                                            QStringLiteral("NSObject")};
const QStringList DictionaryChain = {QStringLiteral("NSDictionary"), QStringLiteral("NSObject")};
const QStringList MutableDataChain = {QStringLiteral("NSMutableData"), QStringLiteral("NSData"),
                                      QStringLiteral("NSObject")};
const QStringList MutableStringChain = {QStringLiteral("NSMutableString"), QStringLiteral("NSString"),
                                        QStringLiteral("NSObject")};
const QStringList DateChain = {QStringLiteral("NSDate"), QStringLiteral("NSObject")};
const QStringList NullChain = {QStringLiteral("NSNull"), QStringLiteral("NSObject")};
const QStringList IndexSetChain = {QStringLiteral("NSIndexSet"), QStringLiteral("NSObject")};
const QStringList MutableIndexSetChain = {QStringLiteral("NSMutableIndexSet"), QStringLiteral("NSIndexSet"),
                                          QStringLiteral("NSObject")};

// Reals are looked up by bit pattern, not by value: 0.0 and -0.0 stay separate entries, and a NaN
// finds its earlier copy although it compares unequal to itself.
quint64 bitsOf(double number)
{
    quint64 bits;
    std::memcpy(&bits, &number, sizeof bits);
    return bits;
}

// The archive's own keys, each stored once per archive.
enum class Key : quint8 {
    Class,
    ClassName,
    Classes,
    Objects,
    Keys,
    Time,
    Data,
    String,
    RangeCount,
    Location,
    Length,
    RangeData,
    Root,
    Version,
    Archiver,
    Top,
    AllObjects,
    // Must stay last: it sizes m_keys and the check on KeyNames.
    Count
};

// Indexed by Key, so the order must match the enum. The assertion below catches a missing name but
// not two swapped ones.
constexpr const char *KeyNames[] = {"$class",  "$classname", "$classes",     "NS.objects", "NS.keys",  "NS.time",
                                    "NS.data", "NS.string",  "NSRangeCount", "NSLocation", "NSLength", "NSRangeData",
                                    "root",    "$version",   "$archiver",    "$top",       "$objects"};
static_assert(std::size(KeyNames) == size_t(Key::Count));

// Index-set range data: each location and length as a little-endian base-128 number.
void appendVarint(QByteArray &out, quint64 value)
{
    // Seven bits go out per byte, lowest first, with the top bit set while more follow. 300
    // (0x12C) gives 0xAC, then 0x02.
    while (value >= 0x80) {
        out.append(char(uchar(value | 0x80)));
        value >>= 7;
    }
    // The last byte has its top bit clear, which ends the number; 0 is written as one zero byte.
    out.append(char(uchar(value)));
}
} // namespace

// The state of one archive. A new one is made for each root, since UIDs and writer refs mean
// nothing outside the archive they were made for.
class KeyedArchiver::Private
{
public:
    Private() { std::fill(std::begin(m_keys), std::end(m_keys), NoRef); }
    bool archive(const PlistValue &root);
    // Gives the UID of the stored value, or 0 when there is nothing to store or encoding failed;
    // callers that must tell these apart check `failed`.
    quint32 encode(const PlistValue &value);
    void encodeObjectForKey(const PlistValue &value, const QString &key);
    void encodeInlineForKey(const PlistValue &value, const QString &key);
    void encodeReferenceArrayForKey(const PlistArray &values, const QString &key);
    void addEntry(const QString &key, Ref value);

    BinaryPlistWriter writer;
    // Never reset once set. Code that is already unwinding may still write to the writer, but
    // archive() then returns false and the output is not used.
    bool failed = false;

private:
    // The entries of one archived instance, collected before its dictionary is written. The two
    // vectors run in parallel: keys[i] belongs to values[i].
    struct Frame
    {
        std::vector<Ref> keys;
        std::vector<Ref> values;
    };
    struct ObjectEntry
    {
        ArchivablePtr object; // held so that its address is not reused while archiving
        quint32 uid = 0;
        // True while the object's encodeWithCoder() runs; meeting it again in that time means a
        // cycle.
        bool inProgress = false;
    };

    quint32 newUid(Ref ref);
    quint32 classUid(const QStringList &chain);
    Ref uidRef(quint32 uid);
    Ref key(Key name);
    // An archived instance {entries..., "$class": class}, numbered before its contents.
    template<typename Fill>
    quint32 instance(const QStringList &chain, Fill fill);
    quint32 encodeString(const PlistValue &value);
    quint32 encodeNumber(const PlistValue &value);
    quint32 encodeDate(const PlistValue &date);
    quint32 encodeArray(const PlistValue &value);
    quint32 encodeDictionary(const PlistValue &value);
    quint32 encodeIndexSet(const PlistValue &value);
    quint32 encodeObject(const ArchivablePtr &object);
    bool enter();
    void leave() { --m_depth; }

    std::vector<Ref> m_objects; // "$objects", by UID
    std::vector<Ref> m_uidRefs; // the UID object of each UID, by UID
    Ref m_keys[size_t(Key::Count)];
    // Holds only immutable strings of up to UniqueStringLength; mutable and longer ones get a new
    // object every time.
    QHash<QString, quint32> m_strings;
    // Integers, doubles and singles need separate tables because their keys can coincide: integer
    // 0 and real 0.0 both have all bits clear, and 0.5 as a single widens to the same bits as 0.5
    // as a double.
    QHash<quint64, quint32> m_integers;
    QHash<quint64, quint32> m_reals;
    QHash<quint64, quint32> m_singles;
    // Indexed by false and true; 0 means not stored yet, which is unambiguous because UID 0
    // belongs to "$null".
    quint32 m_bools[2] = {0, 0};
    quint32 m_null = 0;
    QHash<QString, quint32> m_classes;
    QHash<const Archivable *, ObjectEntry> m_instances;
    // One frame per custom object being encoded, innermost last. Built-in kinds use a local frame
    // in instance() instead.
    std::vector<Frame> m_frames;
    // Counts the arrays, dictionaries and custom objects currently open, which bounds the
    // recursion of encode().
    int m_depth = 0;
};

// Each successful call needs one leave(); a refused call has not raised the depth and must not be
// paired with one.
bool KeyedArchiver::Private::enter()
{
    if (m_depth >= ArchiveLimits::MaxDepth) {
        failed = true;
        return false;
    }
    ++m_depth;
    return true;
}

BinaryPlistWriter::Ref KeyedArchiver::Private::uidRef(quint32 uid)
{
    // UIDs are not asked for in order, as a container's own UID is referred to after those of its
    // contents. Growth at least doubles: asking for UID 2 first makes 3 slots, then UID 3 makes 6,
    // and the skipped ones stay NoRef until needed.
    if (uid >= m_uidRefs.size())
        m_uidRefs.resize(std::max<size_t>(uid + 1, 2 * m_uidRefs.size()), NoRef);
    // The table already ensures one UID object per number, so the writer is told not to look for
    // duplicates.
    if (m_uidRefs[uid] == NoRef)
        m_uidRefs[uid] = writer.addUid(uid, BinaryPlistWriter::Sharing::Single);
    return m_uidRefs[uid];
}

BinaryPlistWriter::Ref KeyedArchiver::Private::key(Key name)
{
    Ref &ref = m_keys[size_t(name)];
    if (ref == NoRef)
        ref = writer.addString(QString::fromLatin1(KeyNames[size_t(name)]));
    return ref;
}

// The UID is the position in m_objects, so entries may only be appended, never removed or
// reordered.
quint32 KeyedArchiver::Private::newUid(Ref ref)
{
    m_objects.push_back(ref);
    return quint32(m_objects.size() - 1);
}

quint32 KeyedArchiver::Private::classUid(const QStringList &chain)
{
    const QString &name = chain.first();
    // Only the first name is compared: a later chain with the same first name reuses the class
    // already stored, whatever its remaining entries.
    auto it = m_classes.constFind(name);
    if (it != m_classes.constEnd())
        return it.value();
    std::vector<Ref> names;
    names.reserve(size_t(chain.size()));
    for (const QString &entry : chain)
        names.push_back(writer.addString(entry));
    const Ref ref = writer.reserve();
    writer.setDictionary(ref, {key(Key::ClassName), key(Key::Classes)},
                         {writer.addString(name), writer.addArray(names)});
    const quint32 uid = newUid(ref);
    m_classes.insert(name, uid);
    return uid;
}

// The number is taken before `fill` runs and the dictionary is set after it, once the refs of its
// contents are known. Archiving ["a", "b"] as the root gives the array UID 1, "a" 2, "b" 3 and the
// class 4, since classUid() runs last.
template<typename Fill>
quint32 KeyedArchiver::Private::instance(const QStringList &chain, Fill fill)
{
    const Ref ref = writer.reserve();
    const quint32 uid = newUid(ref);
    Frame frame;
    fill(frame);
    frame.keys.push_back(key(Key::Class));
    frame.values.push_back(uidRef(classUid(chain)));
    writer.setDictionary(ref, frame.keys, frame.values);
    return uid;
}

quint32 KeyedArchiver::Private::encode(const PlistValue &value)
{
    // Once something has failed, the loops in the container encoders run on but store no further
    // values.
    if (failed)
        return 0;
    switch (value.type()) {
    case PlistValue::Type::Nil:
        return 0;
    case PlistValue::Type::Null:
        // All nulls share one instance, which has no entries besides "$class".
        if (m_null == 0)
            m_null = instance(NullChain, [](Frame &) {});
        return m_null;
    case PlistValue::Type::String:
        return encodeString(value);
    case PlistValue::Type::Integer:
    case PlistValue::Type::Real:
    case PlistValue::Type::Bool:
        return encodeNumber(value);
    case PlistValue::Type::Date:
        return encodeDate(value);
    case PlistValue::Type::Data:
        // A bare data value cannot say that it is mutable, so mutable data is wrapped in an
        // instance whose class does.
        if (value.isMutable()) {
            return instance(MutableDataChain, [&](Frame &frame) {
                frame.keys.push_back(key(Key::Data));
                frame.values.push_back(writer.addData(value));
            });
        }
        return newUid(writer.addData(value));
    case PlistValue::Type::Array:
        return encodeArray(value);
    case PlistValue::Type::Dictionary:
        return encodeDictionary(value);
    case PlistValue::Type::IndexSet:
        return encodeIndexSet(value);
    case PlistValue::Type::Object:
        return encodeObject(value.toObject());
    }
    return 0;
}

quint32 KeyedArchiver::Private::encodeString(const PlistValue &value)
{
    const QString text = value.toString();
    // A mutable string is never shared: each occurrence becomes its own instance, even when the
    // text is equal.
    if (value.isMutable()) {
        return instance(MutableStringChain, [&](Frame &frame) {
            frame.keys.push_back(key(Key::String));
            frame.values.push_back(writer.addString(text));
        });
    }
    // Counted in UTF-16 units, with 24 itself still short.
    const bool isShort = text.size() <= UniqueStringLength;
    if (isShort) {
        auto it = m_strings.constFind(text);
        if (it != m_strings.constEnd())
            return it.value();
    }
    // Values are numbered once here, so the writer need not look them up again.
    const quint32 uid = newUid(writer.addString(text, BinaryPlistWriter::Sharing::Single));
    if (isShort)
        m_strings.insert(text, uid);
    return uid;
}

quint32 KeyedArchiver::Private::encodeNumber(const PlistValue &value)
{
    QHash<quint64, quint32> *table = nullptr;
    quint64 bits = 0;
    Ref ref = 0;
    if (value.isBool()) {
        quint32 &slot = m_bools[value.toBool() ? 1 : 0];
        if (slot == 0)
            slot = newUid(writer.addBool(value.toBool()));
        return slot;
    }
    if (value.type() == PlistValue::Type::Integer) {
        table = &m_integers;
        bits = quint64(value.toInteger());
    } else if (value.isSinglePrecision()) {
        table = &m_singles;
        // The key is taken after rounding to float, so two doubles that round to the same single
        // share one object, matching what addSingleReal() stores.
        bits = bitsOf(double(float(value.toReal())));
    } else {
        table = &m_reals;
        bits = bitsOf(value.toReal());
    }
    auto it = table->constFind(bits);
    if (it != table->constEnd())
        return it.value();
    if (value.type() == PlistValue::Type::Integer)
        ref = writer.addInteger(value.toInteger(), BinaryPlistWriter::Sharing::Single);
    else if (value.isSinglePrecision())
        ref = writer.addSingleReal(float(value.toReal()), BinaryPlistWriter::Sharing::Single);
    else
        ref = writer.addReal(value.toReal(), BinaryPlistWriter::Sharing::Single);
    const quint32 uid = newUid(ref);
    table->insert(bits, uid);
    return uid;
}

quint32 KeyedArchiver::Private::encodeDate(const PlistValue &date)
{
    if (!date.toDate().isValid())
        return 0; // an invalid date is no date: recorded as nothing
    // Each date becomes its own instance; equal dates are not merged.
    return instance(DateChain, [&](Frame &frame) {
        frame.keys.push_back(key(Key::Time));
        frame.values.push_back(writer.addReal(date.dateSeconds(), BinaryPlistWriter::Sharing::Single));
    });
}

quint32 KeyedArchiver::Private::encodeArray(const PlistValue &value)
{
    // enter() has set `failed`, so this 0 is not mistaken for an omitted nil.
    if (!enter())
        return 0;
    const PlistArray items = value.toArray();
    const quint32 uid = instance(value.isMutable() ? MutableArrayChain : ArrayChain, [&](Frame &frame) {
        std::vector<Ref> refs;
        refs.reserve(size_t(items.size()));
        // A skipped item leaves no gap: [a, nil, b] is stored with two references.
        // encodeReferenceArrayForKey() keeps the place instead.
        for (const PlistValue &item : items) {
            const quint32 itemUid = encode(item);
            if (itemUid != 0) // arrays hold no nil
                refs.push_back(uidRef(itemUid));
        }
        frame.keys.push_back(key(Key::Objects));
        frame.values.push_back(writer.addArray(refs));
    });
    // Reached after a failure inside the items too, so the depth stays balanced.
    leave();
    return uid;
}

quint32 KeyedArchiver::Private::encodeDictionary(const PlistValue &value)
{
    if (!enter())
        return 0;
    const PlistDictionary items = value.toDictionary();
    const quint32 uid = instance(value.isMutable() ? MutableDictionaryChain : DictionaryChain, [&](Frame &frame) {
        std::vector<Ref> keys;
        std::vector<Ref> values;
        keys.reserve(size_t(items.size()));
        values.reserve(size_t(items.size()));
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            // The value goes first so that a dropped entry leaves no orphaned key object behind.
            // With {"k": "v"} as the root, the dictionary is UID 1, "v" 2 and "k" 3.
            const quint32 valueUid = encode(it.value());
            if (valueUid == 0) // dictionaries hold no nil
                continue;
            // Keys are ordinary string objects, so a short key shares its UID with equal strings
            // elsewhere. Both vectors grow together, which keeps key and value at the same index.
            keys.push_back(uidRef(encode(PlistValue(it.key()))));
            values.push_back(uidRef(valueUid));
        }
        frame.keys.push_back(key(Key::Keys));
        frame.values.push_back(writer.addArray(keys));
        frame.keys.push_back(key(Key::Objects));
        frame.values.push_back(writer.addArray(values));
    });
    leave();
    return uid;
}

quint32 KeyedArchiver::Private::encodeIndexSet(const PlistValue &value)
{
    const IndexSet set = value.toIndexSet();
    const auto &ranges = set.ranges();
    return instance(value.isMutable() ? MutableIndexSetChain : IndexSetChain, [&](Frame &frame) {
        // As the platform writes them: the range count, then one range inline, or several
        // as varint range data in a mutable data object.
        frame.keys.push_back(key(Key::RangeCount));
        // An empty set stores a count of 0 and no range entries.
        frame.values.push_back(writer.addInteger(qint64(ranges.size())));
        if (ranges.size() == 1) {
            frame.keys.push_back(key(Key::Location));
            frame.values.push_back(writer.addInteger(qint64(ranges.front().location)));
            frame.keys.push_back(key(Key::Length));
            frame.values.push_back(writer.addInteger(qint64(ranges.front().length)));
        } else if (ranges.size() > 1) {
            QByteArray bytes;
            // Only an estimate: two bytes per range suffice while the numbers are below 128, and
            // the array grows if they are not.
            bytes.reserve(qsizetype(2 * ranges.size() + 16));
            // Location and length alternate without separators: the ranges (5, 3) and (300, 2)
            // give the bytes 05 03 AC 02 02.
            for (const IndexSet::Range &range : ranges) {
                appendVarint(bytes, range.location);
                appendVarint(bytes, range.length);
            }
            PlistValue data(bytes);
            // Makes encode() wrap the bytes as an NSMutableData instance with its own UID, which
            // is then referred to instead of being stored inline.
            data.setMutable(true);
            frame.keys.push_back(key(Key::RangeData));
            frame.values.push_back(uidRef(encode(data)));
        }
    });
}

quint32 KeyedArchiver::Private::encodeObject(const ArchivablePtr &object)
{
    // Identity is the address, not equality: the same object met twice yields one UID, two equal
    // objects yield two.
    auto it = m_instances.find(object.get());
    if (it != m_instances.end()) {
        if (it->inProgress) {
            failed = true; // an object that contains itself cannot be read back
            return 0;
        }
        return it->uid;
    }
    const QStringList chain = object->archiveClassChain();
    // enter() comes last so that the depth is raised only when the class chain is usable; none of
    // these failures needs a leave().
    if (chain.isEmpty() || chain.first().isEmpty() || !enter()) {
        failed = true;
        return 0;
    }
    const Ref ref = writer.reserve();
    const quint32 uid = newUid(ref);
    // Registered before its contents are encoded, or a cycle back to this object would not be
    // noticed.
    m_instances.insert(object.get(), ObjectEntry{object, uid, true});
    // The coder calls made by encodeWithCoder() add to this frame. Nested objects push and pop
    // their own, so it is on top again whenever control returns to this object.
    m_frames.emplace_back();
    KeyedArchiver coder(this);
    object->encodeWithCoder(coder);
    Frame frame = std::move(m_frames.back());
    m_frames.pop_back();
    frame.keys.push_back(key(Key::Class));
    frame.values.push_back(uidRef(classUid(chain)));
    writer.setDictionary(ref, frame.keys, frame.values);
    // Looked up afresh, as nested objects may have inserted into the hash and invalidated earlier
    // iterators.
    m_instances[object.get()].inProgress = false;
    leave();
    return uid;
}

void KeyedArchiver::Private::encodeObjectForKey(const PlistValue &value, const QString &name)
{
    // Without a frame there is no object to add an entry to, so the call is ignored.
    if (failed || m_frames.empty())
        return;
    // Nil is recorded as the platform records it: the key, pointing at "$null" (UID 0).
    const quint32 uid = value.isNil() ? 0 : encode(value);
    // encode() gives 0 for a failure as well as for something recorded as nothing, such as an
    // invalid date; only the latter may become a reference to "$null".
    if (failed)
        return;
    addEntry(name, uidRef(uid));
}

// Callers make sure that a frame exists. Repeated names are not detected: each call appends
// another entry. A name "$x" is stored as "$$x".
void KeyedArchiver::Private::addEntry(const QString &name, Ref value)
{
    // Keys starting with "$" are the archive's own; the platform escapes coder keys that do.
    const Ref keyRef = writer.addString(name.startsWith(QLatin1Char('$')) ? QLatin1Char('$') + name : name);
    Frame &frame = m_frames.back();
    frame.keys.push_back(keyRef);
    frame.values.push_back(value);
}

// Stores the value directly in the object's own dictionary, with no UID. Nil and Null have no
// inline form and fail the archive like containers do; encodeObjectForKey() takes them.
void KeyedArchiver::Private::encodeInlineForKey(const PlistValue &value, const QString &name)
{
    if (failed || m_frames.empty())
        return;
    Ref ref = NoRef;
    switch (value.type()) {
    case PlistValue::Type::Bool:
        ref = writer.addBool(value.toBool());
        break;
    case PlistValue::Type::Integer:
        ref = writer.addInteger(value.toInteger());
        break;
    case PlistValue::Type::Real:
        ref = value.isSinglePrecision() ? writer.addSingleReal(float(value.toReal())) : writer.addReal(value.toReal());
        break;
    case PlistValue::Type::String:
        ref = writer.addString(value.toString());
        break;
    case PlistValue::Type::Data:
        ref = writer.addData(value);
        break;
    case PlistValue::Type::Date:
        ref = writer.addDate(value.dateSeconds());
        break;
    default: // containers and objects are only ever stored by reference
        failed = true;
        return;
    }
    addEntry(name, ref);
}

void KeyedArchiver::Private::encodeReferenceArrayForKey(const PlistArray &values, const QString &name)
{
    if (failed || m_frames.empty())
        return;
    std::vector<Ref> refs;
    refs.reserve(size_t(values.size()));
    // Nil keeps its position as a reference to "$null", so [a, nil, b] gives three references. The
    // array itself sits in the object's dictionary, without an NSArray instance or a UID.
    for (const PlistValue &value : values) {
        const quint32 uid = value.isNil() ? 0 : encode(value);
        if (failed)
            return;
        refs.push_back(uidRef(uid));
    }
    addEntry(name, writer.addArray(refs));
}

bool KeyedArchiver::Private::archive(const PlistValue &root)
{
    const Ref top = writer.reserve();
    // Must be the first object stored: it takes UID 0, on which every test for 0 relies.
    m_objects.push_back(writer.addString(QStringLiteral("$null")));
    // A nil root is no failure: it yields an archive whose root refers to "$null".
    const quint32 rootUid = encode(root);
    if (failed)
        return false;
    const Ref topDictionary = writer.reserve();
    writer.setDictionary(topDictionary, {key(Key::Root)}, {uidRef(rootUid)});
    // Written only after the whole graph is encoded; an object numbered later would be missing
    // from "$objects".
    const Ref objects = writer.addArray(m_objects);
    writer.setDictionary(
        top, {key(Key::Version), key(Key::Archiver), key(Key::Top), key(Key::AllObjects)},
        {writer.addInteger(100000), writer.addString(QStringLiteral("NSKeyedArchiver")), topDictionary, objects});
    writer.setTop(top);
    return true;
}

QByteArray KeyedArchiver::archivedDataWithRootObject(const PlistValue &root)
{
    Private archiver;
    // An empty result is the only sign of failure here; archiveRootObjectToFile() can also report
    // a message.
    if (!archiver.archive(root))
        return QByteArray();
    return archiver.writer.toByteArray();
}

bool KeyedArchiver::archiveRootObjectToFile(const PlistValue &root, const QString &path, QString *error)
{
    Private archiver;
    // The graph is encoded completely before the file is touched, so one that cannot be archived
    // leaves the path as it was.
    if (!archiver.archive(root)) {
        if (error)
            *error = QStringLiteral("The object graph cannot be archived.");
        return false;
    }
    return AtomicFile::write(
        path, [&archiver](QIODevice &device) { return archiver.writer.write(device); }, error);
}

// This and the two methods below are what an object calls from encodeWithCoder(); the entry goes
// to the innermost object being encoded.
void KeyedArchiver::encodeObject(const PlistValue &value, const QString &key)
{
    d->encodeObjectForKey(value, key);
}

void KeyedArchiver::encodeInline(const PlistValue &value, const QString &key)
{
    d->encodeInlineForKey(value, key);
}

void KeyedArchiver::encodeReferenceArray(const PlistArray &values, const QString &key)
{
    d->encodeReferenceArrayForKey(values, key);
}
