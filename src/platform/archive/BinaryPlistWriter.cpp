/*
 * Turns a flat table of objects into the bytes of a binary property list, in memory or on a
 * device. Adding an object appends an entry whose index is its reference; strings and data sit in
 * side lists, and containers keep their references in one common list. Output takes two passes:
 * layout() works out the widths and offsets, then writeTo() sends the same entries in the same
 * order to a sink. The two passes must agree to the byte, or the offset table would point at the
 * wrong places.
 */
#include "platform/archive/BinaryPlistWriter.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>

namespace {
// Strings up to this length are stored once; longer ones are rarely repeated and not worth
// hashing.
constexpr qsizetype ShortStringLength = 64;

// The format takes widths that are powers of two, so the result is rounded up: 255 needs 1 byte,
// 256 needs 2 and 65536 needs 4, not 3.
int widthFor(quint64 value)
{
    if (value <= 0xff)
        return 1;
    if (value <= 0xffff)
        return 2;
    if (value <= 0xffffffffu)
        return 4;
    return 8;
}

// Markers store the exponent of the width. Expects a result of widthFor(); 8 is the case left for
// the last branch.
int widthLog2(int width)
{
    return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
}

// Must match putMarker(). A count of 300 takes 4 bytes: the marker, the marker of the count's own
// integer, and two bytes of count.
quint64 lengthHeaderSize(quint64 count)
{
    return count < 15 ? 1 : 2 + quint64(widthFor(count));
}

// The bit pattern serves as lookup key and as output. Compared as bits, 0.0 and -0.0 stay two
// objects, and a NaN matches an identical NaN.
quint64 bitsOf(double number)
{
    quint64 bits;
    std::memcpy(&bits, &number, sizeof bits);
    return bits;
}

// Fills a buffer made at its final size.
class ByteSink
{
public:
    // m_at is set from m_bytes, so m_bytes must stay declared first. The total has to cover all
    // later puts, since put() only moves the cursor on.
    explicit ByteSink(quint64 total) : m_bytes(qsizetype(total), Qt::Uninitialized), m_at(m_bytes.data()) {}
    void put(const void *bytes, quint64 size)
    {
        std::memcpy(m_at, bytes, size);
        m_at += size;
    }
    QByteArray take()
    {
        // Holds only if encodedSize() and writeTo() agree on the size of the entries.
        Q_ASSERT(m_at == m_bytes.constData() + m_bytes.size());
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    char *m_at;
};

// Streams the output to a device through a small buffer; large blobs go straight through.
class DeviceSink
{
public:
    explicit DeviceSink(QIODevice &device) : m_device(device) { m_buffer.reserve(BufferSize); }
    ~DeviceSink() { flush(); }
    void put(const void *bytes, quint64 size)
    {
        // After a failed write the rest of the output is dropped, so writeTo() can run to its end
        // without checking and the caller asks ok() once.
        if (!m_ok)
            return;
        // With 65000 bytes waiting, a piece of 1000 would pass 65536, so the waiting bytes go out
        // first.
        if (m_buffer.size() + qsizetype(size) > BufferSize)
            flush();
        // Order is kept here: any waiting byte plus a piece this large exceeds the limit, so the
        // flush above has already emptied the buffer.
        if (size >= quint64(BufferSize)) {
            writeAll(static_cast<const char *>(bytes), size);
            return;
        }
        m_buffer.append(QByteArrayView(static_cast<const char *>(bytes), qsizetype(size)));
    }
    bool ok()
    {
        // The last bytes may still be waiting, and their write can fail too, so the answer is
        // known only after this flush.
        flush();
        return m_ok;
    }

private:
    static constexpr qsizetype BufferSize = 1 << 16;
    void flush()
    {
        if (m_ok && !m_buffer.isEmpty())
            writeAll(m_buffer.constData(), quint64(m_buffer.size()));
        m_buffer.clear();
    }
    void writeAll(const char *bytes, quint64 size)
    {
        // A device may accept only part of a piece, so the loop goes on from where it stopped.
        // Zero bytes accepted counts as failure, which keeps the loop from spinning.
        while (m_ok && size > 0) {
            const qint64 written = m_device.write(bytes, qint64(size));
            if (written <= 0) {
                m_ok = false;
                return;
            }
            bytes += written;
            size -= quint64(written);
        }
    }

    QIODevice &m_device;
    QByteArray m_buffer;
    bool m_ok = true;
};

// Writes the low `width` bytes, at most 8, most significant first: 0x1234 in two bytes gives 0x12
// 0x34.
template<typename Sink>
void putSized(Sink &sink, quint64 value, int width)
{
    uchar bytes[8] = {};
    for (int i = width - 1; i >= 0; --i) {
        bytes[i] = uchar(value);
        value >>= 8;
    }
    sink.put(bytes, quint64(width));
}

// The low four bits hold a count up to 14; the value 15 says that the count follows as an integer
// object. An ASCII string of 20 characters starts with 0x5f 0x10 0x14.
template<typename Sink>
void putMarker(Sink &sink, int high, quint64 count)
{
    if (count < 15) {
        const uchar marker = uchar((high << 4) | int(count));
        sink.put(&marker, 1);
        return;
    }
    const int width = widthFor(count);
    const uchar header[2] = {uchar((high << 4) | 0x0f), uchar(0x10 | widthLog2(width))};
    sink.put(header, 2);
    putSized(sink, count, width);
}

template<typename Sink>
void putText(Sink &sink, const QString &text, bool ascii)
{
    // Converted in chunks, so a long text needs no second copy of itself.
    constexpr qsizetype Chunk = 2048;
    // Sized for UTF-16, which needs two bytes per unit. A surrogate pair may be split between
    // chunks without harm, as units are converted one at a time.
    uchar buffer[2 * Chunk];
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype done = 0; done < text.size(); done += Chunk) {
        const qsizetype n = std::min(Chunk, text.size() - done);
        if (ascii) {
            // Narrowing loses nothing, because addString() picks the ASCII kind only when the
            // whole text is ASCII.
            for (qsizetype i = 0; i < n; ++i)
                buffer[i] = uchar(chars[done + i]);
            sink.put(buffer, quint64(n));
        } else {
            qToBigEndian<char16_t>(chars + done, n, buffer);
            sink.put(buffer, quint64(2 * n));
        }
    }
}
} // namespace

BinaryPlistWriter::Ref BinaryPlistWriter::append(Entry entry)
{
    // Entries are not removed or reordered, so an index stays valid as a reference and also gives
    // the object's place in the offset table.
    m_entries.push_back(entry);
    return Ref(m_entries.size() - 1);
}

// Each kind brings its own table, since equal bits can mean different objects, such as integer 1
// and UID 1. A Single value is not recorded, so adding it later as Shared makes a second entry.
BinaryPlistWriter::Ref BinaryPlistWriter::unique(QHash<quint64, Ref> &table, Kind kind, quint64 bits, Sharing sharing)
{
    if (sharing == Sharing::Single)
        return append(Entry{kind, 0, bits});
    auto it = table.constFind(bits);
    if (it != table.constEnd())
        return it.value();
    const Ref ref = append(Entry{kind, 0, bits});
    table.insert(bits, ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addNull()
{
    if (m_null == ~Ref(0))
        m_null = append(Entry{Kind::Null, 0, 0});
    return m_null;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addBool(bool flag)
{
    Ref &slot = flag ? m_true : m_false;
    if (slot == ~Ref(0))
        slot = append(Entry{flag ? Kind::True : Kind::False, 0, 0});
    return slot;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addInteger(qint64 number, Sharing sharing)
{
    // The cast keeps the two's complement bits; encodedSize() and writeTo() cast back to see the
    // sign.
    return unique(m_integers, Kind::Integer, quint64(number), sharing);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addReal(double number, Sharing sharing)
{
    return unique(m_reals, Kind::Real, bitsOf(number), sharing);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addSingleReal(float number, Sharing sharing)
{
    quint32 bits;
    std::memcpy(&bits, &number, sizeof bits);
    // Kept apart from doubles, so 1.0f and 1.0 become two objects and the four-byte form is
    // preserved.
    return unique(m_singles, Kind::Single, bits, sharing);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addDate(double secondsSince2001)
{
    return unique(m_dates, Kind::Date, bitsOf(secondsSince2001));
}

BinaryPlistWriter::Ref BinaryPlistWriter::addString(const QString &text, Sharing sharing)
{
    const bool isShort = sharing == Sharing::Shared && text.size() <= ShortStringLength;
    if (isShort) {
        auto it = m_shortStrings.constFind(text);
        if (it != m_shortStrings.constEnd())
            return it.value();
    }
    // One character outside ASCII makes the whole string UTF-16, at two bytes per unit.
    const Kind kind = QtPrivate::isAscii(QStringView(text)) ? Kind::Ascii : Kind::Utf16;
    m_strings.push_back(text);
    const Ref ref = append(Entry{kind, 0, quint64(m_strings.size() - 1)});
    if (isShort)
        m_shortStrings.insert(text, ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::addData(const PlistValue &data)
{
    m_data.push_back(data);
    return append(Entry{Kind::Data, 0, quint64(m_data.size() - 1)});
}

BinaryPlistWriter::Ref BinaryPlistWriter::addUid(quint64 uid, Sharing sharing)
{
    return unique(m_uids, Kind::Uid, uid, sharing);
}

BinaryPlistWriter::Ref BinaryPlistWriter::addArray(const std::vector<Ref> &items)
{
    const Ref ref = reserve();
    setArray(ref, items);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::reserve()
{
    // Stands as an empty array until setArray() or setDictionary() replaces the entry, so a
    // reference nobody fills still writes as a valid object.
    return append(Entry{Kind::Array, 0, 0});
}

void BinaryPlistWriter::setArray(Ref ref, const std::vector<Ref> &items)
{
    // The start index is taken before the references are appended: with 5 already in m_refs, an
    // array of 3 starts at 5 and fills 5 to 7.
    m_entries[ref] = Entry{Kind::Array, quint32(items.size()), quint64(m_refs.size())};
    m_refs.insert(m_refs.end(), items.begin(), items.end());
}

void BinaryPlistWriter::setDictionary(Ref ref, const std::vector<Ref> &keys, const std::vector<Ref> &values)
{
    Q_ASSERT(keys.size() == values.size());
    m_entries[ref] = Entry{Kind::Dict, quint32(keys.size()), quint64(m_refs.size())};
    // The format wants all keys first, then the values in the same order, so value i lies `count`
    // places after key i.
    m_refs.insert(m_refs.end(), keys.begin(), keys.end());
    m_refs.insert(m_refs.end(), values.begin(), values.end());
}

// Gives the exact number of bytes writeTo() emits for the entry; a change to one needs the same
// change in the other.
quint64 BinaryPlistWriter::encodedSize(const Entry &entry, int refSize) const
{
    switch (entry.kind) {
    case Kind::Null:
    case Kind::False:
    case Kind::True:
        return 1;
    case Kind::Integer: {
        const qint64 number = qint64(entry.payload);
        // Shorter integers are read as unsigned, so a negative number takes the full 8 bytes: 200
        // needs 2 bytes with its marker, -1 needs 9.
        return 1 + quint64(number < 0 ? 8 : widthFor(quint64(number)));
    }
    case Kind::Real:
    case Kind::Date:
        return 9;
    case Kind::Single:
        return 5;
    case Kind::Ascii:
    case Kind::Utf16: {
        const quint64 count = quint64(m_strings[entry.payload].size());
        return lengthHeaderSize(count) + (entry.kind == Kind::Ascii ? count : 2 * count);
    }
    case Kind::Data: {
        const quint64 count = quint64(m_data[entry.payload].data().size());
        return lengthHeaderSize(count) + count;
    }
    case Kind::Uid:
        return 1 + quint64(widthFor(entry.payload));
    case Kind::Array:
        return lengthHeaderSize(entry.count) + quint64(entry.count) * quint64(refSize);
    case Kind::Dict:
        return lengthHeaderSize(entry.count) + 2 * quint64(entry.count) * quint64(refSize);
    }
    return 1;
}

BinaryPlistWriter::Layout BinaryPlistWriter::layout() const
{
    Layout result;
    // Has to be known before the offsets, because container sizes depend on it. It is taken from
    // the object count, so 256 objects use 2 bytes although the highest index, 255, would fit in
    // one.
    result.refSize = widthFor(m_entries.size());
    result.offsets.reserve(m_entries.size());
    quint64 offset = 8;
    for (const Entry &entry : m_entries) {
        result.offsets.push_back(offset);
        offset += encodedSize(entry, result.refSize);
    }
    result.tableOffset = offset;
    // Offsets only grow, so the last one decides the width for the table.
    result.offsetSize = widthFor(result.offsets.empty() ? 0 : result.offsets.back());
    // A lone boolean gives 8 bytes of header, 1 of object, 1 of offset table and 32 of trailer, 42
    // in all.
    result.total = offset + quint64(m_entries.size()) * quint64(result.offsetSize) + 32;
    return result;
}

template<typename Sink>
void BinaryPlistWriter::writeTo(const Layout &layout, Sink &sink) const
{
    sink.put("bplist00", 8);
    for (const Entry &entry : m_entries) {
        switch (entry.kind) {
        case Kind::Null:
        case Kind::False:
        case Kind::True: {
            const uchar marker = entry.kind == Kind::Null ? 0x00 : entry.kind == Kind::False ? 0x08 : 0x09;
            sink.put(&marker, 1);
            break;
        }
        case Kind::Integer: {
            const qint64 number = qint64(entry.payload);
            const int width = number < 0 ? 8 : widthFor(quint64(number));
            const uchar marker = uchar(0x10 | widthLog2(width));
            sink.put(&marker, 1);
            putSized(sink, entry.payload, width);
            break;
        }
        case Kind::Real:
        case Kind::Date: {
            const uchar marker = entry.kind == Kind::Real ? 0x23 : 0x33;
            sink.put(&marker, 1);
            putSized(sink, entry.payload, 8);
            break;
        }
        case Kind::Single: {
            const uchar marker = 0x22;
            sink.put(&marker, 1);
            putSized(sink, entry.payload, 4);
            break;
        }
        case Kind::Ascii:
        case Kind::Utf16: {
            const QString &text = m_strings[entry.payload];
            putMarker(sink, entry.kind == Kind::Ascii ? 0x5 : 0x6, quint64(text.size()));
            putText(sink, text, entry.kind == Kind::Ascii);
            break;
        }
        case Kind::Data: {
            // The local array keeps the bytes alive while the sink reads them.
            const QByteArray bytes = m_data[entry.payload].data();
            putMarker(sink, 0x4, quint64(bytes.size()));
            sink.put(bytes.constData(), quint64(bytes.size()));
            break;
        }
        case Kind::Uid: {
            const int width = widthFor(entry.payload);
            // Unlike integers, a UID marker holds the width minus one: four bytes give 0x83.
            const uchar marker = uchar(0x80 | (width - 1));
            sink.put(&marker, 1);
            putSized(sink, entry.payload, width);
            break;
        }
        case Kind::Array:
        case Kind::Dict: {
            putMarker(sink, entry.kind == Kind::Array ? 0xa : 0xd, entry.count);
            const quint64 refs = entry.kind == Kind::Array ? entry.count : 2 * quint64(entry.count);
            // Small groups of references go through one stack buffer.
            uchar buffer[512];
            quint64 used = 0;
            for (quint64 i = 0; i < refs; ++i) {
                // Eight is the largest width widthFor() returns, so the next reference is sure to
                // fit. With two-byte references the buffer goes out at 506 bytes, after 253 of
                // them.
                if (used + 8 > sizeof buffer) {
                    sink.put(buffer, used);
                    used = 0;
                }
                quint64 value = m_refs[entry.payload + i];
                for (int b = layout.refSize - 1; b >= 0; --b) {
                    buffer[used + quint64(b)] = uchar(value);
                    value >>= 8;
                }
                used += quint64(layout.refSize);
            }
            sink.put(buffer, used);
            break;
        }
        }
    }
    // Same order as the entries, so that slot n holds the offset of reference n.
    for (quint64 offset : layout.offsets)
        putSized(sink, offset, layout.offsetSize);
    // The first six bytes stay zero; then come the two widths, the object count, the top object
    // and the table's position, the last three as 8-byte big-endian numbers.
    uchar trailer[32] = {};
    trailer[6] = uchar(layout.offsetSize);
    trailer[7] = uchar(layout.refSize);
    qToBigEndian<quint64>(m_entries.size(), trailer + 8);
    qToBigEndian<quint64>(m_top, trailer + 16);
    qToBigEndian<quint64>(layout.tableOffset, trailer + 24);
    sink.put(trailer, sizeof trailer);
}

QByteArray BinaryPlistWriter::toByteArray() const
{
    // A property list needs a top object, so an empty table has no valid form.
    if (m_entries.empty())
        return QByteArray();
    const Layout plan = layout();
    ByteSink sink(plan.total);
    writeTo(plan, sink);
    return sink.take();
}

bool BinaryPlistWriter::write(QIODevice &device) const
{
    if (m_entries.empty())
        return false;
    const Layout plan = layout();
    DeviceSink sink(device);
    writeTo(plan, sink);
    // On failure the device keeps whatever it had already accepted.
    return sink.ok();
}
