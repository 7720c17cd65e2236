/*
 * Reads the objects of a binary property list straight from the caller's bytes, without copying
 * them or building a tree. open() must succeed first: it takes the counts, widths and table
 * position from the trailer and so sets the bounds for later calls. An object number then goes
 * through offsetOf() to a position and through object() to a header whose payload is known to fit;
 * references, key search and string conversion work on such headers. Because headers point into
 * the input, the buffer must outlive the reader and its objects.
 */
#include "platform/archive/BinaryPlistReader.h"

#include <QtEndian>
#include <cstring>
#include <limits>

namespace {
constexpr qsizetype TrailerSize = 32;
constexpr quint64 HeaderSize = 8;

bool isValidWidth(int width)
{
    return width == 1 || width == 2 || width == 4 || width == 8;
}

// Any width other than 1, 2 or 4 reads eight bytes, so the caller must have checked both the width
// and that the bytes are there.
quint64 readBigEndian(const uchar *at, int width)
{
    switch (width) {
    case 1:
        return *at;
    case 2:
        return qFromBigEndian<quint16>(at);
    case 4:
        return qFromBigEndian<quint32>(at);
    default:
        return qFromBigEndian<quint64>(at);
    }
}
} // namespace

bool BinaryPlistReader::open(const char *data, qsizetype size)
{
    *this = BinaryPlistReader();
    // The smallest size accepted leaves room for one marker and one table byte: 8 + 2 + 32 = 42
    // bytes.
    if (!data || size < qsizetype(HeaderSize) + 2 + TrailerSize || std::memcmp(data, "bplist00", 8) != 0)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(data);
    const uchar *trailer = bytes + size - TrailerSize;
    const int offsetSize = trailer[6];
    const int refSize = trailer[7];
    const quint64 objectCount = qFromBigEndian<quint64>(trailer + 8);
    const quint64 topObject = qFromBigEndian<quint64>(trailer + 16);
    const quint64 offsetTable = qFromBigEndian<quint64>(trailer + 24);
    const quint64 tableSpace = quint64(size - TrailerSize);
    if (!isValidWidth(offsetSize) || !isValidWidth(refSize))
        return false;
    if (objectCount == 0 || topObject >= objectCount)
        return false;
    // The objects need at least one byte between header and table, and the subtraction below must
    // not wrap.
    if (offsetTable <= HeaderSize || offsetTable > tableSpace)
        return false;
    // Divides, because objectCount * offsetSize could overflow. With 100 bytes left for the table
    // and 2-byte offsets, up to 50 objects pass.
    if (objectCount > (tableSpace - offsetTable) / quint64(offsetSize))
        return false;
    // Set only after all checks, so a failed open() leaves an object count of 0 and offsetOf()
    // refuses every number.
    m_data = bytes;
    m_size = size;
    m_objectCount = objectCount;
    m_topObject = topObject;
    m_offsetTable = offsetTable;
    m_offsetSize = offsetSize;
    m_refSize = refSize;
    return true;
}

quint64 BinaryPlistReader::readSized(const uchar *at, int width) const
{
    return readBigEndian(at, width);
}

quint64 BinaryPlistReader::offsetOf(quint64 ref) const
{
    if (ref >= m_objectCount)
        return Invalid;
    const quint64 offset = readSized(m_data + m_offsetTable + ref * quint64(m_offsetSize), m_offsetSize);
    // A valid offset lies before the table, so at least the marker byte can be read.
    return offset < HeaderSize || offset >= m_offsetTable ? Invalid : offset;
}

bool BinaryPlistReader::object(quint64 ref, Object &out) const
{
    const quint64 offset = offsetOf(ref);
    if (offset == Invalid)
        return false;
    const uchar *p = m_data + offset;
    const quint64 available = m_offsetTable - offset; // bytes from the marker to the end of the objects
    const int high = p[0] >> 4;
    const int low = p[0] & 0x0f;
    out = Object();

    // Length of a variable-sized object: in the marker, or in an integer object after it.
    quint64 header = 1;
    quint64 count = quint64(low);
    auto readCount = [&]() -> bool {
        if (low != 0x0f)
            return true;
        // A low half of 15 means that the count follows as an integer of 1, 2, 4 or 8 bytes: 5F 10
        // 14 starts an ASCII string of 20 characters, with a header of 3 bytes.
        if (available < 2 || (p[1] >> 4) != 0x1 || (p[1] & 0x0f) > 3)
            return false;
        const int width = 1 << (p[1] & 0x0f);
        if (available < quint64(2 + width))
            return false;
        count = readBigEndian(p + 2, width);
        header = quint64(2 + width);
        return count <= quint64(std::numeric_limits<qint64>::max());
    };
    // Dividing avoids an overflow of count * elementSize, and testing the header first keeps the
    // subtraction from wrapping. With 21 bytes available and a 3-byte header, 9 UTF-16 units fit
    // and 10 do not.
    auto payloadFits = [&](quint64 elementSize) -> bool {
        return header <= available && count <= (available - header) / elementSize;
    };

    switch (high) {
    case 0x0:
        if (low == 0x0) {
            out.kind = Kind::Null;
        } else if (low == 0x8 || low == 0x9) {
            out.kind = Kind::Bool;
            out.flag = low == 0x9;
        } else {
            return false;
        }
        return true;
    case 0x1: {
        if (low > 4)
            return false;
        const quint64 width = quint64(1) << low;
        if (available < 1 + width)
            return false;
        out.kind = Kind::Integer;
        if (width == 16) {
            // Only values that fit 64 signed bits: the upper half is the sign extension.
            const quint64 upper = qFromBigEndian<quint64>(p + 1);
            const quint64 lower = qFromBigEndian<quint64>(p + 9);
            // The lower half decides the sign that the upper half must repeat. 2^63 has its top
            // lower bit set but an upper half of zero, so it is refused.
            const bool negative = qint64(lower) < 0;
            if (upper != (negative ? ~quint64(0) : 0))
                return false;
            out.integer = qint64(lower);
        } else {
            // 1, 2 and 4 bytes are unsigned; 8 bytes are signed.
            out.integer = qint64(readBigEndian(p + 1, int(width)));
        }
        return true;
    }
    case 0x2:
        if (low == 2 && available >= 5) {
            out.kind = Kind::Real;
            out.single = true;
            out.real = double(qFromBigEndian<float>(p + 1));
            return true;
        }
        if (low == 3 && available >= 9) {
            out.kind = Kind::Real;
            out.real = qFromBigEndian<double>(p + 1);
            return true;
        }
        return false;
    case 0x3:
        if (low != 3 || available < 9)
            return false;
        out.kind = Kind::Date;
        out.real = qFromBigEndian<double>(p + 1);
        return true;
    case 0x4:
    case 0x5:
        if (!readCount() || !payloadFits(1))
            return false;
        out.kind = high == 0x4 ? Kind::Data : Kind::AsciiString;
        break;
    case 0x6:
        if (!readCount() || !payloadFits(2))
            return false;
        out.kind = Kind::Utf16String;
        break;
    case 0x8: {
        // The marker holds the width less one: 80 is followed by one byte, 83 by four. Widths such
        // as 3 are accepted too, hence the loop instead of readBigEndian().
        const quint64 width = quint64(low) + 1;
        if (width > 8 || available < 1 + width)
            return false;
        quint64 value = 0;
        for (quint64 i = 0; i < width; ++i)
            value = (value << 8) | p[1 + i];
        if (value > quint64(std::numeric_limits<qint64>::max()))
            return false;
        out.kind = Kind::Uid;
        out.integer = qint64(value);
        return true;
    }
    case 0xa:
    case 0xc:
        if (!readCount() || !payloadFits(quint64(m_refSize)))
            return false;
        out.kind = high == 0xa ? Kind::Array : Kind::Set;
        break;
    case 0xd:
        // Each entry takes two references, so three entries with 2-byte references need 12 bytes.
        if (!readCount() || !payloadFits(2 * quint64(m_refSize)))
            return false;
        out.kind = Kind::Dictionary;
        break;
    default:
        return false;
    }
    out.bytes = p + header;
    out.count = count;
    return true;
}

quint64 BinaryPlistReader::reference(const Object &container, quint64 index) const
{
    // All keys come before the values: with 3 entries, indexes 0 to 2 are keys and 3 to 5 are
    // values.
    const quint64 entries = container.kind == Kind::Dictionary ? 2 * container.count : container.count;
    if (index >= entries)
        return Invalid;
    const quint64 ref = readSized(container.bytes + index * quint64(m_refSize), m_refSize);
    return ref < m_objectCount ? ref : Invalid;
}

QString BinaryPlistReader::string(const Object &text)
{
    if (text.kind == Kind::AsciiString)
        return QString::fromLatin1(reinterpret_cast<const char *>(text.bytes), qsizetype(text.count));
    if (text.kind != Kind::Utf16String)
        return QString();
    QString result(qsizetype(text.count), Qt::Uninitialized);
    // The count is in 16-bit units, so a surrogate pair counts as two.
    qFromBigEndian<char16_t>(text.bytes, qsizetype(text.count), result.data());
    return result;
}

bool BinaryPlistReader::equals(const Object &text, QLatin1StringView key)
{
    if (text.count != quint64(key.size()))
        return false;
    if (text.kind == Kind::AsciiString)
        return std::memcmp(text.bytes, key.data(), key.size()) == 0;
    if (text.kind != Kind::Utf16String)
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        // Going through uchar keeps a Latin-1 character above 127 from being sign-extended: E9
        // must compare as 00E9, not FFE9.
        if (qFromBigEndian<quint16>(text.bytes + 2 * i) != quint16(uchar(key[i].toLatin1())))
            return false;
    }
    return true;
}

bool BinaryPlistReader::equals(const Object &text, QStringView key)
{
    if (text.count != quint64(key.size()))
        return false;
    if (text.kind == Kind::AsciiString)
        return QLatin1StringView(reinterpret_cast<const char *>(text.bytes), key.size()) == key;
    if (text.kind != Kind::Utf16String)
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (qFromBigEndian<quint16>(text.bytes + 2 * i) != key[i].unicode())
            return false;
    }
    return true;
}

quint64 BinaryPlistReader::find(const Object &dictionary, QLatin1StringView key) const
{
    if (dictionary.kind != Kind::Dictionary)
        return Invalid;
    Object candidate;
    // A linear scan in which the first matching key wins. A key reference out of range comes back
    // as Invalid, which object() refuses, so that entry is skipped.
    for (quint64 i = 0; i < dictionary.count; ++i) {
        if (object(reference(dictionary, i), candidate) && equals(candidate, key))
            return valueReference(dictionary, i);
    }
    return Invalid;
}

std::shared_ptr<const void> BinaryPlistReader::ownerOf(const QByteArray &bytes)
{
    QByteArray shared = bytes;
    if (!shared.data_ptr().isMutable()) // fromRawData: borrowed memory
        return nullptr;
    // The copy shares the buffer and keeps it at the same address, so views into it stay valid
    // while the owner lives, even if the caller's QByteArray is gone.
    return std::make_shared<const QByteArray>(std::move(shared));
}
