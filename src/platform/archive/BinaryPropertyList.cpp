// Our own "bplist00" reader and writer: the keyed archives of the database and of the
// stored file records are binary property lists, and reading them must be bounded on
// hostile input and must hand out data without copying it.
#include "platform/archive/ArchiveLimits.h"
#include "platform/archive/BinaryPlistReader.h"
#include "platform/archive/BinaryPlistWriter.h"
#include "platform/archive/PlistDate.h"
#include "platform/archive/PropertyList.h"

namespace {
// A UID outside a keyed archive reads as {"CF$UID": number}, as in the XML form.
const QString UidKey = QStringLiteral("CF$UID");

// Builds values from the reader's objects by recursion. Depth, budget and the marks on open
// containers bound the work, and one bad object fails the whole decode.
class PlainDecoder
{
public:
    // The reader is held by reference and must outlive the decoder. The owner may be null, which
    // makes data values copies.
    PlainDecoder(const BinaryPlistReader &reader, std::shared_ptr<const void> owner)
        : m_reader(reader), m_owner(std::move(owner)), m_budget(reader.size()), m_visiting(reader.objectCount())
    {}

    bool decode(quint64 ref, PlistValue &out)
    {
        // Charged on each visit, not once per object: an object referenced from many places is
        // decoded anew each time, so a small input could otherwise grow into a very large value.
        if (m_depth >= ArchiveLimits::MaxDepth || !m_budget.spend(1, sizeof(PlistValue)))
            return false;
        BinaryPlistReader::Object object;
        if (!m_reader.object(ref, object))
            return false;
        switch (object.kind) {
        case BinaryPlistReader::Kind::Null:
            out = PlistValue::null();
            return true;
        case BinaryPlistReader::Kind::Bool:
            out = PlistValue(object.flag);
            return true;
        case BinaryPlistReader::Kind::Integer:
            out = PlistValue(object.integer);
            return true;
        case BinaryPlistReader::Kind::Real:
            // The single flag is carried along so that PlainEncoder can write the four-byte form
            // again.
            out = object.single ? PlistValue::singleReal(float(object.real)) : PlistValue(object.real);
            return true;
        case BinaryPlistReader::Kind::Date:
            out = PlistValue::dateFromSeconds(object.real);
            // A number of seconds that gives no date fails the decode.
            return out.isDate();
        case BinaryPlistReader::Kind::Data:
            // With an owner the value is a view into the input and shares its lifetime, so only
            // the visit is charged. The copy below is paid for before it is made.
            if (m_owner) {
                out = PlistValue::dataView(reinterpret_cast<const char *>(object.bytes), qsizetype(object.count),
                                           m_owner);
                return true;
            }
            if (!m_budget.spend(0, object.count))
                return false;
            out = PlistValue(QByteArray(reinterpret_cast<const char *>(object.bytes), qsizetype(object.count)));
            return true;
        case BinaryPlistReader::Kind::AsciiString:
        case BinaryPlistReader::Kind::Utf16String:
            // Both string kinds are charged two bytes per character, the size they take in a
            // QString: 10 ASCII characters cost 20.
            if (!m_budget.spend(0, 2 * object.count))
                return false;
            out = PlistValue(BinaryPlistReader::string(object));
            return true;
        case BinaryPlistReader::Kind::Uid:
            out = PlistValue(PlistDictionary{{UidKey, PlistValue(object.integer)}});
            return true;
        case BinaryPlistReader::Kind::Array:
        // A set comes out as an array, so encoding it again writes an array.
        case BinaryPlistReader::Kind::Set:
        case BinaryPlistReader::Kind::Dictionary:
            return decodeContainer(ref, object, out);
        }
        return false;
    }

private:
    bool decodeContainer(quint64 ref, const BinaryPlistReader::Object &object, PlistValue &out)
    {
        // The budget is spent before decodeArray() reserves room, so a huge count is refused
        // before it can cause a large allocation.
        if (m_visiting[ref] || !m_budget.spend(object.count, object.count * sizeof(PlistValue)))
            return false; // a container that contains itself
        m_visiting[ref] = true;
        ++m_depth;
        const bool ok = object.kind == BinaryPlistReader::Kind::Dictionary ? decodeDictionary(object, out)
                                                                           : decodeArray(object, out);
        --m_depth;
        // Only containers on the current path stay marked. The same array may therefore appear
        // twice side by side, while one reached from within itself is refused.
        m_visiting[ref] = false;
        return ok;
    }

    bool decodeArray(const BinaryPlistReader::Object &object, PlistValue &out)
    {
        PlistArray items;
        items.reserve(qsizetype(object.count));
        for (quint64 i = 0; i < object.count; ++i) {
            PlistValue item;
            if (!decode(m_reader.reference(object, i), item))
                return false;
            items.append(std::move(item));
        }
        out = PlistValue(items);
        return true;
    }

    bool decodeDictionary(const BinaryPlistReader::Object &object, PlistValue &out)
    {
        PlistDictionary items;
        for (quint64 i = 0; i < object.count; ++i) {
            PlistValue key;
            PlistValue value;
            // Keys go through decode() like other objects and are charged as well; a key that is
            // not a string fails the dictionary.
            if (!decode(m_reader.reference(object, i), key) || !key.isString())
                return false;
            if (!decode(m_reader.valueReference(object, i), value))
                return false;
            items.insert(key.toString(), value);
        }
        out = PlistValue(items);
        return true;
    }

    const BinaryPlistReader &m_reader;
    std::shared_ptr<const void> m_owner;
    ArchiveLimits::Budget m_budget;
    std::vector<bool> m_visiting;
    int m_depth = 0;
};

// Feeds a value tree to the writer, parents numbered before their children. After a failure the
// depth and reserved containers are left as they were, so the encoder must be dropped, as
// toBinary() does.
class PlainEncoder
{
public:
    bool encode(const PlistValue &value, BinaryPlistWriter::Ref &out)
    {
        // The same limit, counted the same way as in PlainDecoder, so nesting accepted here is not
        // too deep to be read back.
        if (m_depth >= ArchiveLimits::MaxDepth)
            return false;
        switch (value.type()) {
        case PlistValue::Type::Nil:
        case PlistValue::Type::IndexSet:
        case PlistValue::Type::Object:
            return false; // no plain property-list form
        case PlistValue::Type::Null:
            out = m_writer.addNull();
            return true;
        case PlistValue::Type::String:
            out = m_writer.addString(value.toString());
            return true;
        case PlistValue::Type::Integer:
            out = m_writer.addInteger(value.toInteger());
            return true;
        case PlistValue::Type::Real:
            out = value.isSinglePrecision() ? m_writer.addSingleReal(float(value.toReal()))
                                            : m_writer.addReal(value.toReal());
            return true;
        case PlistValue::Type::Bool:
            out = m_writer.addBool(value.toBool());
            return true;
        case PlistValue::Type::Date:
            if (!value.toDate().isValid())
                return false;
            out = m_writer.addDate(value.dateSeconds());
            return true;
        case PlistValue::Type::Data:
            // The value itself is handed over, and the writer holds it until the output is made.
            out = m_writer.addData(value);
            return true;
        case PlistValue::Type::Array:
            return encodeArray(value.toArray(), out);
        case PlistValue::Type::Dictionary:
            return encodeDictionary(value.toDictionary(), out);
        }
        return false;
    }

    BinaryPlistWriter &writer() { return m_writer; }

private:
    bool encodeArray(const PlistArray &items, BinaryPlistWriter::Ref &out)
    {
        // Reserved first to get the lower number, filled once the items have theirs: encoding
        // ["a", "b"] alone gives the array 0 and the strings 1 and 2.
        out = m_writer.reserve();
        std::vector<BinaryPlistWriter::Ref> refs;
        refs.reserve(size_t(items.size()));
        ++m_depth;
        for (const PlistValue &item : items) {
            BinaryPlistWriter::Ref ref;
            // Later items move up: [x, nil, y] is written with two entries. A nil at the root is
            // not skipped but fails in encode().
            if (item.isNil())
                continue; // nothing to record, as in keyed archives
            if (!encode(item, ref))
                return false;
            refs.push_back(ref);
        }
        --m_depth;
        m_writer.setArray(out, refs);
        return true;
    }

    bool encodeDictionary(const PlistDictionary &items, BinaryPlistWriter::Ref &out)
    {
        // Reverses what PlainDecoder does with a UID. A negative number or a second entry means an
        // ordinary dictionary.
        if (items.size() == 1 && items.firstKey() == UidKey && items.first().type() == PlistValue::Type::Integer &&
            items.first().toInteger() >= 0) {
            out = m_writer.addUid(quint64(items.first().toInteger()));
            return true;
        }
        out = m_writer.reserve();
        std::vector<BinaryPlistWriter::Ref> keys;
        std::vector<BinaryPlistWriter::Ref> values;
        keys.reserve(size_t(items.size()));
        values.reserve(size_t(items.size()));
        ++m_depth;
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            BinaryPlistWriter::Ref ref;
            if (it.value().isNil())
                continue;
            if (!encode(it.value(), ref))
                return false;
            // Key and value are added together, after the value has succeeded, so the two lists
            // stay equal in length as setDictionary() requires. Short keys repeated across
            // dictionaries share one string object.
            keys.push_back(m_writer.addString(it.key()));
            values.push_back(ref);
        }
        --m_depth;
        m_writer.setDictionary(out, keys, values);
        return true;
    }

    BinaryPlistWriter m_writer;
    int m_depth = 0;
};
} // namespace

// Returns nil both for input the reader refuses and for a failure anywhere in the tree, so a
// partly decoded value is not handed out.
PlistValue PropertyList::fromBinary(const QByteArray &bytes)
{
    BinaryPlistReader reader;
    if (!reader.open(bytes.constData(), bytes.size()))
        return PlistValue();
    // Given an owner for the input, the decoded data values point into it and keep it alive after
    // this call.
    PlainDecoder decoder(reader, BinaryPlistReader::ownerOf(bytes));
    PlistValue root;
    if (!decoder.decode(reader.topObject(), root))
        return PlistValue();
    return root;
}

// An empty result always means failure, since a successful encode adds at least one object.
QByteArray PropertyList::toBinary(const PlistValue &root)
{
    PlainEncoder encoder;
    BinaryPlistWriter::Ref top;
    if (!encoder.encode(root, top))
        return QByteArray();
    // Must come before the output is made, as the trailer records the top object.
    encoder.writer().setTop(top);
    return encoder.writer().toByteArray();
}
