/*
 * Decodes a binary keyed archive into a PlistValue graph by following its references. An entry
 * point sets up a one-time decoder, which checks the archive's header, sizes its per-entry state
 * and resolves the root UID. Resolving a UID picks a decoder by the instance's class, and that
 * decoder comes back to the same step for nested references. Model objects instead pull their
 * values by key, through a coder that looks at the innermost frame of a stack. The whole walk
 * shares one budget and one failure flag: after a failure further references read as nil and the
 * result is dropped as a whole.
 */
#include "platform/archive/KeyedUnarchiver.h"

#include "platform/RegularFile.h"
#include "platform/archive/ArchiveLimits.h"
#include "platform/archive/BinaryPlistReader.h"
#include "platform/archive/ForeignArchivedObject.h"
#include "platform/archive/PlistDate.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <deque>

namespace {
using Kind = BinaryPlistReader::Kind;
using Object = BinaryPlistReader::Object;

// What an archived instance decodes as, by its "$classname".
// Unknown: mapped to nothing by the caller's class map (decodes as nil). Foreign: a class
// nobody here knows, kept whole as a ForeignArchivedObject.
enum class ClassKind : quint8 { Unknown, Array, Dictionary, String, Data, Date, Null, IndexSet, Custom, Foreign };

// The builtin table leaves the chain empty; classOf() fills it in, because a foreign object, or a
// dictionary kept as one, needs its class names to be written back.
struct ClassInfo
{
    ClassKind kind = ClassKind::Unknown;
    bool isMutable = false;
    ArchivableFactory factory;
    QStringList chain; // "$classes", most derived first
};

// A name that is not in the table gives a default ClassInfo, whose kind Unknown sends classOf() on
// to the registry. The caller gets a copy, so it can set the chain without touching the shared
// table.
ClassInfo builtinClass(const QString &name)
{
    static const QHash<QString, ClassInfo> builtins = {
        {QStringLiteral("NSArray"), {ClassKind::Array, false, {}, {}}},
        {QStringLiteral("NSMutableArray"), {ClassKind::Array, true, {}, {}}},
        {QStringLiteral("NSDictionary"), {ClassKind::Dictionary, false, {}, {}}},
        {QStringLiteral("NSMutableDictionary"), {ClassKind::Dictionary, true, {}, {}}},
        {QStringLiteral("NSString"), {ClassKind::String, false, {}, {}}},
        {QStringLiteral("NSMutableString"), {ClassKind::String, true, {}, {}}},
        {QStringLiteral("NSData"), {ClassKind::Data, false, {}, {}}},
        {QStringLiteral("NSMutableData"), {ClassKind::Data, true, {}, {}}},
        {QStringLiteral("NSDate"), {ClassKind::Date, false, {}, {}}},
        {QStringLiteral("NSNull"), {ClassKind::Null, false, {}, {}}},
        {QStringLiteral("NSIndexSet"), {ClassKind::IndexSet, false, {}, {}}},
        {QStringLiteral("NSMutableIndexSet"), {ClassKind::IndexSet, true, {}, {}}},
    };
    return builtins.value(name);
}

// Reads one little-endian base-128 number of index-set range data.
bool readVarint(const uchar *&cursor, const uchar *end, quint64 &value)
{
    // Each byte carries seven bits, lowest group first, and a set high bit means that more follow:
    // 0x96 0x01 gives 22 + (1 << 7) = 150. The shift limit ends the loop after ten bytes. The
    // cursor belongs to the caller, so the next call goes on where this one stopped.
    value = 0;
    for (int shift = 0; cursor < end && shift < 64; shift += 7) {
        const uchar byte = *cursor++;
        value |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return true;
    }
    // The data ended, or ten bytes passed, without a closing byte. What is in value by now is a
    // partial number that the caller must not use.
    return false;
}

// A stand-in for the size of a model object that initWithCoder fills.
constexpr quint64 InstanceCost = 256;

} // namespace

// Serves a single unarchiving: the failure flag is never cleared and the budget never refilled, so
// an instance must not be used for a second archive.
class KeyedUnarchiver::Private
{
public:
    // The bytes are held by pointer and the class map by reference, so both have to outlive this
    // object. The budget is set up from the input size, so the work allowed depends on the size of
    // the archive.
    Private(const char *data, qsizetype size, std::shared_ptr<const void> owner, const ClassMap &classMap)
        : m_data(data), m_size(size), m_owner(std::move(owner)), m_classMap(classMap), m_budget(size)
    {}

    PlistValue unarchive();
    PlistValue decodeForKey(const QString &key);
    bool containsKey(const QString &key);

private:
    // The instance whose initWithCoder is running, with the position where the next key lookup
    // starts.
    struct Frame
    {
        Object instance;
        quint64 cursor = 0; // keys are mostly asked for in the order they were written
    };
    // There is no state for "done": an entry returns to Idle when its decoding ends, so two
    // references to one array side by side are not taken for a cycle.
    enum State : quint8 { Idle, InProgress };

    // Returns nil so that a decoder can fail in one statement. Nil alone does not mean failure,
    // since "$null" and classes mapped to nothing also give nil; callers that go on after a nested
    // decode have to test m_failed.
    PlistValue failure()
    {
        m_failed = true;
        return PlistValue();
    }
    PlistValue decodeUid(quint64 uid);
    PlistValue decodeReference(quint64 ref);
    PlistValue scalar(const Object &object);
    PlistValue data(const Object &object);
    bool find(const Object &dictionary, QLatin1StringView key, Object &value);
    quint64 findInFrame(const QString &key);
    const ClassInfo *classOf(const Object &instance);
    QStringList classChain(const Object &description, const QString &className);
    bool enter(quint64 uid);
    void leave(quint64 uid);
    PlistValue decodeArray(const Object &instance, bool isMutable);
    PlistValue decodeDictionary(const Object &instance, bool isMutable);
    PlistValue decodeString(const Object &instance, bool isMutable);
    PlistValue decodeData(const Object &instance, bool isMutable);
    PlistValue decodeDate(const Object &instance);
    PlistValue decodeIndexSet(const Object &instance, bool isMutable);
    bool integerForKey(const Object &instance, QLatin1StringView key, qint64 &out);
    PlistValue decodeCustom(quint64 uid, const Object &instance, const ArchivableFactory &factory);
    PlistValue decodeForeign(quint64 uid, const Object &instance, const QStringList &chain);

    const char *m_data;
    qsizetype m_size;
    std::shared_ptr<const void> m_owner; // keeps data views valid; none: data is copied
    const ClassMap &m_classMap;
    // One allowance of steps and bytes for the whole walk. Arrays are decoded again at each
    // reference, so a chain of arrays that each refer twice to the next would visit the last one
    // 1,024 times after ten levels; the budget is what stops such growth.
    ArchiveLimits::Budget m_budget;
    BinaryPlistReader m_reader;
    Object m_objects; // "$objects"
    // Indexed by UID, one entry for each element of "$objects". enter() does not check the range
    // itself and relies on decodeUid() having done so.
    std::vector<quint8> m_state;
    QHash<quint64, const ClassInfo *> m_classes; // by the UID of the class dictionary
    std::deque<ClassInfo> m_classInfos;          // stable addresses for m_classes
    // Holds model and foreign objects, whose identity matters; strings, arrays and other plain
    // values are not kept here.
    QHash<quint64, ArchivablePtr> m_decoded;     // archived once, decoded once
    // A stack, since initWithCoder can decode further model objects; the innermost instance is at
    // the back.
    std::vector<Frame> m_frames;
    int m_depth = 0;
    bool m_failed = false;
    bool m_nonTextKeys = false; // the dictionary just decoded must be kept as a foreign object
};

// Charges for the full key count before searching, so repeated lookups in a huge dictionary use up
// the budget. False covers a missing key too, and that does not set m_failed: the caller decides
// whether the key was required.
bool KeyedUnarchiver::Private::find(const Object &dictionary, QLatin1StringView key, Object &value)
{
    if (!m_budget.spend(dictionary.count, 0)) {
        m_failed = true;
        return false;
    }
    return m_reader.object(m_reader.find(dictionary, key), value);
}

// Goes from the top dictionary to "$archiver", "$objects" and "$top", then to the UID under
// "root". A missing or wrongly typed part ends in nil before any object is decoded.
PlistValue KeyedUnarchiver::Private::unarchive()
{
    if (!m_reader.open(m_data, m_size))
        return PlistValue();
    Object top;
    Object item;
    if (!m_reader.object(m_reader.topObject(), top) || top.kind != Kind::Dictionary)
        return PlistValue();
    if (!find(top, QLatin1StringView("$archiver"), item) ||
        !BinaryPlistReader::equals(item, QLatin1StringView("NSKeyedArchiver")))
        return PlistValue();
    if (!find(top, QLatin1StringView("$objects"), m_objects) || m_objects.kind != Kind::Array)
        return PlistValue();
    Object topEntries;
    Object root;
    if (!find(top, QLatin1StringView("$top"), topEntries) || topEntries.kind != Kind::Dictionary)
        return PlistValue();
    if (!find(topEntries, QLatin1StringView("root"), root) || root.kind != Kind::Uid)
        return PlistValue();
    // Has to come before the first decodeUid(), which leads to enter() and its use of m_state.
    m_state.assign(size_t(m_objects.count), Idle);
    PlistValue result = decodeUid(quint64(root.integer));
    // A failure deep in the graph may have left a partly filled result, which must not get out.
    return m_failed ? PlistValue() : result;
}

// With an owner the value is a view on the input and costs no budget; without one the bytes are
// copied, since nothing would keep the input alive, and the copy is charged first.
PlistValue KeyedUnarchiver::Private::data(const Object &object)
{
    const auto *bytes = reinterpret_cast<const char *>(object.bytes);
    if (m_owner)
        return PlistValue::dataView(bytes, qsizetype(object.count), m_owner);
    if (!m_budget.spend(0, object.count))
        return failure();
    return PlistValue(QByteArray(bytes, qsizetype(object.count)));
}

// Turns a value stored directly in the property list into a PlistValue. Kinds without a case give
// nil without failing, so callers that need a certain type check the result.
PlistValue KeyedUnarchiver::Private::scalar(const Object &object)
{
    switch (object.kind) {
    case Kind::Bool:
        return PlistValue(object.flag);
    case Kind::Integer:
        return PlistValue(object.integer);
    case Kind::Real:
        return object.single ? PlistValue::singleReal(float(object.real)) : PlistValue(object.real);
    case Kind::Date: {
        PlistValue date = PlistValue::dateFromSeconds(object.real);
        return date.isDate() ? date : failure();
    }
    case Kind::Data:
        return data(object);
    case Kind::AsciiString:
    case Kind::Utf16String:
        // QString stores UTF-16, two bytes a unit, so a ten-character ASCII string is charged 20
        // bytes.
        if (!m_budget.spend(0, 2 * object.count))
            return failure();
        return PlistValue(BinaryPlistReader::string(object));
    default:
        return PlistValue();
    }
}

// Takes two steps: `ref` names an object of the property list, that object must be a UID, and the
// UID is the index into "$objects".
PlistValue KeyedUnarchiver::Private::decodeReference(quint64 ref)
{
    Object object;
    if (!m_reader.object(ref, object) || object.kind != Kind::Uid)
        return failure();
    return decodeUid(quint64(object.integer));
}

// The central step of the walk. It finds the entry of "$objects", returns plain values at once,
// and hands instances to the decoder for their class. Nil is a valid outcome here, so callers look
// at m_failed to tell it from an error.
PlistValue KeyedUnarchiver::Private::decodeUid(quint64 uid)
{
    if (m_failed || uid == 0) // UID 0 is "$null": nil
        return PlistValue();
    // A negative integer cast to unsigned becomes a huge UID and is refused here as well. The
    // charge applies at each visit, also when the same entry is referenced again.
    if (uid >= m_objects.count || !m_budget.spend(1, sizeof(PlistValue)))
        return failure();
    Object object;
    if (!m_reader.object(m_reader.reference(m_objects, uid), object))
        return failure();
    switch (object.kind) {
    case Kind::Dictionary:
        break;
    case Kind::Uid:
    case Kind::Array:
    case Kind::Set:
        return failure(); // no archived value has these forms
    default:
        return scalar(object); // strings, numbers and data are stored as they are
    }
    const ClassInfo *info = classOf(object);
    if (!info)
        return failure();
    // Custom and foreign instances return from this switch because their decoders call enter()
    // themselves. Entering here first would make that second call see a cycle.
    switch (info->kind) {
    case ClassKind::Unknown:
        return PlistValue();
    case ClassKind::Null:
        return PlistValue::null();
    case ClassKind::Custom:
        return decodeCustom(uid, object, info->factory);
    case ClassKind::Foreign:
        return decodeForeign(uid, object, info->chain);
    default:
        break;
    }
    // From here until leave() a reference back to this UID, at whatever depth, is refused.
    if (!enter(uid))
        return failure();
    PlistValue result;
    switch (info->kind) {
    case ClassKind::Array:
        result = decodeArray(object, info->isMutable);
        break;
    case ClassKind::Dictionary:
        result = decodeDictionary(object, info->isMutable);
        break;
    case ClassKind::String:
        result = decodeString(object, info->isMutable);
        break;
    case ClassKind::Data:
        result = decodeData(object, info->isMutable);
        break;
    case ClassKind::Date:
        result = decodeDate(object);
        break;
    case ClassKind::IndexSet:
        result = decodeIndexSet(object, info->isMutable);
        break;
    default:
        break;
    }
    // Must run before decodeForeign() below, which enters the same UID and would otherwise take it
    // for a cycle.
    leave(uid);
    // decodeDictionary() met a key that is not text. The flag is cleared before the instance is
    // decoded again as a foreign object, so that a container around this one does not mistake it
    // for its own.
    if (m_nonTextKeys && !m_failed) {
        m_nonTextKeys = false;
        return decodeForeign(uid, object, info->chain);
    }
    return m_failed ? PlistValue() : result;
}

bool KeyedUnarchiver::Private::enter(quint64 uid)
{
    // An instance met again while it is being decoded is a reference cycle.
    if (m_state[uid] == InProgress || m_depth >= ArchiveLimits::MaxDepth)
        return false;
    // The state and the depth change together, and a refused call changes neither. A successful
    // enter() needs a matching leave() unless the whole decoding has failed.
    m_state[uid] = InProgress;
    ++m_depth;
    return true;
}

void KeyedUnarchiver::Private::leave(quint64 uid)
{
    m_state[uid] = Idle;
    --m_depth;
}

// Resolves "$class" to a description in "$objects" and caches the outcome by its UID, so many
// instances of one class read the description once. The caller's class map comes first, then the
// builtin classes, then the registry, so the map can also replace a builtin class. A null return
// means a malformed class entry, which the caller treats as a failure.
const ClassInfo *KeyedUnarchiver::Private::classOf(const Object &instance)
{
    Object classUid;
    if (!find(instance, QLatin1StringView("$class"), classUid) || classUid.kind != Kind::Uid)
        return nullptr;
    const quint64 uid = quint64(classUid.integer);
    auto it = m_classes.constFind(uid);
    if (it != m_classes.constEnd())
        return it.value();
    Object description;
    Object name;
    if (uid == 0 || uid >= m_objects.count || !m_reader.object(m_reader.reference(m_objects, uid), description) ||
        description.kind != Kind::Dictionary || !find(description, QLatin1StringView("$classname"), name) ||
        (name.kind != Kind::AsciiString && name.kind != Kind::Utf16String))
        return nullptr;
    const QString className = BinaryPlistReader::string(name);
    ClassInfo info;
    auto mapped = m_classMap.constFind(className);
    if (mapped != m_classMap.constEnd()) {
        // A name mapped to an empty factory is the caller's way to drop a class: its instances
        // decode as nil.
        info.kind = mapped.value() ? ClassKind::Custom : ClassKind::Unknown;
        info.factory = mapped.value();
    } else {
        info = builtinClass(className);
        if (info.kind == ClassKind::Unknown) {
            // Unknown classes decode as nil, so an archive with a class we do not know
            // still yields everything else.
            info.factory = ArchiveClassRegistry::factoryForClass(className);
            // A nameless class cannot be written back: it decodes as nil.
            info.kind = info.factory          ? ClassKind::Custom
                        : className.isEmpty() ? ClassKind::Unknown
                                              : ClassKind::Foreign;
        }
    }
    info.chain = classChain(description, className);
    // Callers hold references to the factory and chain in this entry while nested decoding adds
    // more classes. A deque keeps its elements in place on push_back; a vector could move them.
    m_classInfos.push_back(std::move(info));
    m_classes.insert(uid, &m_classInfos.back());
    return &m_classInfos.back();
}

// A missing "NS.objects" is a failure even for an empty array, which has to store a list of zero
// references. The budget is charged before reserve(), so a huge count is refused before memory is
// taken.
PlistValue KeyedUnarchiver::Private::decodeArray(const Object &instance, bool isMutable)
{
    Object refs;
    if (!find(instance, QLatin1StringView("NS.objects"), refs) || refs.kind != Kind::Array ||
        !m_budget.spend(refs.count, refs.count * sizeof(PlistValue)))
        return failure();
    PlistArray items;
    items.reserve(qsizetype(refs.count));
    for (quint64 i = 0; i < refs.count; ++i) {
        PlistValue item = decodeReference(m_reader.reference(refs, i));
        if (m_failed)
            return PlistValue();
        if (!item.isNil()) // an element of a class we do not know
            items.append(std::move(item));
    }
    return PlistValue(items, isMutable);
}

// Keys and values are parallel lists, so their counts must match: the key at index 2 belongs to
// the value at index 2. Entries whose value is nil are left out.
PlistValue KeyedUnarchiver::Private::decodeDictionary(const Object &instance, bool isMutable)
{
    Object keys;
    Object values;
    if (!find(instance, QLatin1StringView("NS.keys"), keys) || keys.kind != Kind::Array ||
        !find(instance, QLatin1StringView("NS.objects"), values) || values.kind != Kind::Array ||
        keys.count != values.count || !m_budget.spend(keys.count, keys.count * sizeof(PlistValue)))
        return failure();
    PlistDictionary items;
    for (quint64 i = 0; i < keys.count; ++i) {
        const PlistValue key = decodeReference(m_reader.reference(keys, i));
        if (m_failed)
            return PlistValue();
        if (!key.isString()) {
            // The model's dictionaries have text keys only; this one is kept as it was.
            m_nonTextKeys = true;
            // Not a failure: the entries gathered so far are dropped, and decodeUid() sees the
            // flag and decodes the instance again as a foreign object.
            return PlistValue();
        }
        PlistValue value = decodeReference(m_reader.reference(values, i));
        if (m_failed)
            return PlistValue();
        if (!value.isNil())
            items.insert(key.toString(), std::move(value));
    }
    return PlistValue(items, isMutable);
}

// The text may be stored inline or behind a UID. In the second case the wrapper is still marked as
// in progress, so a string that refers to itself fails.
PlistValue KeyedUnarchiver::Private::decodeString(const Object &instance, bool isMutable)
{
    Object text;
    if (!find(instance, QLatin1StringView("NS.string"), text))
        return failure();
    PlistValue result = text.kind == Kind::Uid ? decodeUid(quint64(text.integer)) : scalar(text);
    if (!result.isString())
        return failure();
    // The class of the wrapper decides, whatever flag the inner value came with.
    result.setMutable(isMutable);
    return result;
}

// Works as decodeString() does, with bytes that are inline or behind a UID. Through scalar() they
// become a view or a charged copy, depending on the owner.
PlistValue KeyedUnarchiver::Private::decodeData(const Object &instance, bool isMutable)
{
    Object bytes;
    if (!find(instance, QLatin1StringView("NS.data"), bytes))
        return failure();
    PlistValue result = bytes.kind == Kind::Uid ? decodeUid(quint64(bytes.integer)) : scalar(bytes);
    if (!result.isData())
        return failure();
    result.setMutable(isMutable);
    return result;
}

PlistValue KeyedUnarchiver::Private::decodeDate(const Object &instance)
{
    Object time;
    if (!find(instance, QLatin1StringView("NS.time"), time))
        return failure();
    // A time of another kind becomes NaN, so the isDate() check below turns down wrong types and
    // out-of-range times alike.
    const double seconds = time.kind == Kind::Real      ? time.real
                           : time.kind == Kind::Integer ? double(time.integer)
                                                        : NAN;
    PlistValue date = PlistValue::dateFromSeconds(seconds);
    return date.isDate() ? date : failure();
}

// False means a malformed value or a spent budget, and the caller has to turn it into failure().
// It uses the reader's find() directly because this class's find() cannot tell a missing key,
// which is allowed here, from an unreadable value.
bool KeyedUnarchiver::Private::integerForKey(const Object &instance, QLatin1StringView key, qint64 &out)
{
    out = 0;
    Object value;
    if (!m_budget.spend(instance.count, 0))
        return false;
    const quint64 ref = m_reader.find(instance, key);
    if (ref == BinaryPlistReader::Invalid)
        return true; // a missing integer reads as 0
    if (!m_reader.object(ref, value))
        return false;
    if (value.kind == Kind::Uid) {
        const PlistValue number = decodeUid(quint64(value.integer));
        if (number.type() != PlistValue::Type::Integer)
            return false;
        out = number.toInteger();
        return true;
    }
    if (value.kind != Kind::Integer)
        return false;
    out = value.integer;
    return true;
}

// The storage depends on the range count: none for an empty set, two integer keys for one range,
// and packed pairs of location and length for more.
PlistValue KeyedUnarchiver::Private::decodeIndexSet(const Object &instance, bool isMutable)
{
    qint64 count = 0;
    if (!integerForKey(instance, QLatin1StringView("NSRangeCount"), count) || count < 0)
        return failure();
    IndexSet set;
    if (count == 1) {
        qint64 location = 0;
        qint64 length = 0;
        if (!integerForKey(instance, QLatin1StringView("NSLocation"), location) ||
            !integerForKey(instance, QLatin1StringView("NSLength"), length) || location < 0 || length < 0)
            return failure();
        set.addRange(quint64(location), quint64(length));
    } else if (count > 1) {
        Object rangeData;
        if (!find(instance, QLatin1StringView("NSRangeData"), rangeData))
            return failure();
        // With a count of 2, the bytes 1, 2, 5, 3 mean location 1 length 2, then location 5 length
        // 3. The first range ends at 3, so the second may start at 3 or later.
        const PlistValue bytes =
            rangeData.kind == Kind::Uid ? decodeUid(quint64(rangeData.integer)) : scalar(rangeData);
        const QByteArray ranges = bytes.data();
        // Each range takes at least two bytes, which bounds the count by the data.
        if (!bytes.isData() || quint64(count) > quint64(ranges.size()) / 2 ||
            !m_budget.spend(quint64(count), quint64(count) * sizeof(IndexSet::Range)))
            return failure();
        const auto *cursor = reinterpret_cast<const uchar *>(ranges.constData());
        const uchar *end = cursor + ranges.size();
        quint64 previousEnd = 0;
        for (qint64 i = 0; i < count; ++i) {
            quint64 location = 0;
            quint64 length = 0;
            // Ranges come in ascending order; anything else is refused, which also keeps
            // building the set linear.
            if (!readVarint(cursor, end, location) || !readVarint(cursor, end, length) || location < previousEnd)
                return failure();
            set.addRange(location, length);
            // An end that overflows is held at the maximum. Location 2^64 - 2 with length 5 wraps
            // to 3, and taking 3 as the end would let a lower range follow.
            previousEnd = location + length < location ? ~quint64(0) : location + length;
        }
    }
    return PlistValue(set, isMutable);
}

// Creates the object and lets it read its own values. It is recorded in m_decoded only once
// initWithCoder has returned, so a reference back to it in the meantime meets the in-progress mark
// and fails the archive.
PlistValue KeyedUnarchiver::Private::decodeCustom(quint64 uid, const Object &instance, const ArchivableFactory &factory)
{
    auto it = m_decoded.constFind(uid);
    if (it != m_decoded.constEnd())
        return PlistValue(it.value());
    // A spent budget returns without leave(), which does no harm: failure() stops all further
    // decoding.
    if (!enter(uid) || !m_budget.spend(instance.count, InstanceCost))
        return failure();
    const ArchivablePtr object = factory();
    if (object) {
        // Key lookups go to the top frame, so the push and pop must enclose initWithCoder exactly.
        // After a nested object is done, the outer one finds its own frame and cursor again.
        m_frames.push_back(Frame{instance, 0});
        // The coder is a thin handle on this decoder and ends with this block, so an object must
        // not keep a reference to it.
        KeyedUnarchiver coder(this);
        object->initWithCoder(coder);
        m_frames.pop_back();
    }
    leave(uid);
    // initWithCoder is not told of a failure, it just gets nil values, so the object may be half
    // filled and is dropped here. A factory that returns no object gives nil without failing the
    // archive.
    if (m_failed || !object)
        return PlistValue();
    m_decoded.insert(uid, object);
    return PlistValue(object);
}

// Keeps the entries in their stored order, each with the form it was stored in, because writing
// the instance back needs both. Errors inside the loop use break rather than return, so that
// leave() still runs.
PlistValue KeyedUnarchiver::Private::decodeForeign(quint64 uid, const Object &instance, const QStringList &chain)
{
    auto it = m_decoded.constFind(uid);
    if (it != m_decoded.constEnd())
        return PlistValue(it.value());
    if (!enter(uid) || !m_budget.spend(instance.count, InstanceCost))
        return failure();
    QList<ForeignArchivedObject::Entry> entries;
    Object key;
    Object value;
    Object element;
    for (quint64 i = 0; i < instance.count && !m_failed; ++i) {
        if (!m_reader.object(m_reader.reference(instance, i), key) ||
            (key.kind != Kind::AsciiString && key.kind != Kind::Utf16String) ||
            !m_reader.object(m_reader.valueReference(instance, i), value)) {
            failure();
            break;
        }
        QString name = BinaryPlistReader::string(key);
        // The class is not kept as an entry, since the chain already carries it.
        if (name == QLatin1String("$class"))
            continue;
        // Undoes the escape that findInFrame() adds: "$$size" in the archive is the coder key
        // "$size".
        if (name.startsWith(QLatin1String("$$"))) {
            name.remove(0, 1); // the archive's escape of a coder key starting with "$"
        } else if (name.startsWith(QLatin1Char('$'))) {
            failure(); // keys of the archive's own have no place here
            break;
        }
        ForeignArchivedObject::Entry entry{name, PlistValue(), ForeignArchivedObject::Form::Reference};
        // Nil stays here as an entry's value, unlike in decodeDictionary(), so the key is not
        // lost.
        if (value.kind == Kind::Uid) {
            entry.value = decodeUid(quint64(value.integer));
        } else if (value.kind == Kind::Array) {
            entry.form = ForeignArchivedObject::Form::ReferenceArray;
            if (!m_budget.spend(value.count, value.count * sizeof(PlistValue))) {
                failure();
                break;
            }
            // Nil elements stay in the list, so the others keep their positions.
            PlistArray items;
            for (quint64 j = 0; j < value.count && !m_failed; ++j) {
                if (!m_reader.object(m_reader.reference(value, j), element) || element.kind != Kind::Uid)
                    failure();
                else
                    items.append(decodeUid(quint64(element.integer)));
            }
            entry.value = PlistValue(items, false);
        } else if (value.kind == Kind::Dictionary || value.kind == Kind::Set) {
            failure(); // no archive stores these forms inside an instance
        } else {
            entry.form = ForeignArchivedObject::Form::Inline;
            entry.value = scalar(value);
            if (entry.value.isNil())
                failure(); // nothing the platform's coders store inline
        }
        entries.append(std::move(entry));
    }
    leave(uid);
    if (m_failed)
        return PlistValue();
    auto object = std::make_shared<ForeignArchivedObject>(chain, entries);
    // Recorded under the UID, so a second reference gives the same object. This holds for a
    // dictionary kept as foreign too: it is tried as a dictionary again, then found here.
    m_decoded.insert(uid, object);
    return PlistValue(object);
}

// Reads at most MaxDepth names and skips entries that are not text. A missing "$classes" is
// accepted.
QStringList KeyedUnarchiver::Private::classChain(const Object &description, const QString &className)
{
    QStringList chain;
    Object classes;
    Object name;
    if (find(description, QLatin1StringView("$classes"), classes) && classes.kind == Kind::Array &&
        m_budget.spend(classes.count, 0)) {
        for (quint64 i = 0; i < classes.count && i < quint64(ArchiveLimits::MaxDepth); ++i)
            if (m_reader.object(m_reader.reference(classes, i), name) &&
                (name.kind == Kind::AsciiString || name.kind == Kind::Utf16String))
                chain.append(BinaryPlistReader::string(name));
    }
    // Makes the chain start with the instance's own class: the name "A" with the list "B", "C"
    // gives "A", "B", "C", and with no list just "A".
    if (chain.value(0) != className)
        chain.prepend(className);
    return chain;
}

// Searches the keys of the innermost instance as a ring that starts after the last hit. With four
// keys and the cursor at 3 it tries 3, 0, 1, 2. Keys asked for in stored order cost one step each,
// a missing key costs them all.
quint64 KeyedUnarchiver::Private::findInFrame(const QString &key)
{
    if (m_failed || m_frames.empty())
        return BinaryPlistReader::Invalid;
    // Keys starting with "$" are the archive's own; a coder key that does is escaped.
    const QString escaped = key.startsWith(QLatin1Char('$')) ? QLatin1Char('$') + key : QString();
    // An ordinary key is viewed in place without a copy. A coder key "$class" is looked up as
    // "$$class", so a model object cannot reach the archive's own entry.
    const QStringView wanted = escaped.isNull() ? QStringView(key) : QStringView(escaped);
    Frame &frame = m_frames.back();
    const quint64 count = frame.instance.count;
    Object candidate;
    for (quint64 n = 0; n < count; ++n) {
        quint64 i = frame.cursor + n;
        // The cursor is at most count and n is below it, so a single subtraction brings the index
        // back into range.
        if (i >= count)
            i -= count;
        if (!m_budget.spend(1, 0)) {
            m_failed = true;
            return BinaryPlistReader::Invalid;
        }
        if (m_reader.object(m_reader.reference(frame.instance, i), candidate) &&
            BinaryPlistReader::equals(candidate, wanted)) {
            // May equal count after a hit on the last key; the wrap above then starts the next
            // search at 0.
            frame.cursor = i + 1;
            return m_reader.valueReference(frame.instance, i);
        }
    }
    return BinaryPlistReader::Invalid;
}

// Nil can mean a missing key, a recorded nil or a failure; containsKey() tells the first two
// apart. findInFrame() is done with its frame before decodeUid() runs, which matters because
// nested objects push frames and may move the vector's storage.
PlistValue KeyedUnarchiver::Private::decodeForKey(const QString &key)
{
    const quint64 ref = findInFrame(key);
    if (ref == BinaryPlistReader::Invalid)
        return PlistValue();
    Object value;
    if (!m_reader.object(ref, value))
        return failure();
    if (value.kind == Kind::Uid)
        return decodeUid(quint64(value.integer));
    return scalar(value); // integers, reals and booleans that the platform stores inline
}

bool KeyedUnarchiver::Private::containsKey(const QString &key)
{
    return findInFrame(key) != BinaryPlistReader::Invalid;
}

// ownerOf() decides how data values come out: with an owner they share the buffer of `data`,
// without one they are copied.
PlistValue KeyedUnarchiver::unarchiveObjectWithData(const QByteArray &data, const ClassMap &classMap)
{
    Private unarchiver(data.constData(), data.size(), BinaryPlistReader::ownerOf(data), classMap);
    return unarchiver.unarchive();
}

// The caller vouches for `owner` keeping the bytes alive. With a null owner data values are
// copied, so the bytes then need to last just for this call.
PlistValue KeyedUnarchiver::unarchiveObjectWithBytes(const char *data, qsizetype size,
                                                     std::shared_ptr<const void> owner, const ClassMap &classMap)
{
    Private unarchiver(data, size, std::move(owner), classMap);
    return unarchiver.unarchive();
}

PlistValue KeyedUnarchiver::unarchiveObjectWithFile(const QString &path, const ClassMap &classMap)
{
    // Only regular files: opening a FIFO or device planted in a package could block or never end.
    QFile file;
    if (!RegularFile::open(file, path))
        return PlistValue();
    // Read into memory, never mapped: another program that truncates or replaces the file
    // meanwhile must not be able to pull the bytes away under us. A file that shrinks while it
    // is read comes out short, which the reader refuses as a truncated archive.
    const QByteArray bytes = file.readAll();
    // An empty file and a read that returned nothing both end here as nil.
    if (bytes.isEmpty())
        return PlistValue();
    // The local array goes out of scope on return, but data values that share its buffer keep it
    // alive through their owner.
    return unarchiveObjectWithData(bytes, classMap);
}

PlistValue KeyedUnarchiver::decodeObject(const QString &key)
{
    return d->decodeForKey(key);
}

// The const covers the pointer, not the decoder behind it: a lookup still spends budget and moves
// the frame's cursor.
bool KeyedUnarchiver::containsValueForKey(const QString &key) const
{
    return d->containsKey(key);
}
