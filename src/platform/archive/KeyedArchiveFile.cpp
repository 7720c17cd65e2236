#include "platform/archive/KeyedArchiveFile.h"

#include "platform/RegularFile.h"
#include "platform/archive/BinaryPlistReader.h"
#include "platform/archive/KeyedUnarchiver.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using Kind = BinaryPlistReader::Kind;
using Object = BinaryPlistReader::Object;

constexpr quint64 HeaderSize = 8;
constexpr quint64 TrailerSize = 32;
// Enough for any object's marker with its length or value (a 16-byte integer takes 17).
constexpr quint64 MarkerWindow = 32;
// A record has a few dozen objects; an archive that would make the locator fetch more than this
// is left to the whole-file reader.
constexpr quint64 MaxOffsetTableBytes = quint64(16) << 20;
constexpr quint64 MaxEntries = quint64(1) << 16;

bool readAt(int fd, char *into, quint64 offset, quint64 length)
{
    while (length > 0) {
        const ssize_t n = ::pread(fd, into, size_t(std::min<quint64>(length, quint64(1) << 30)), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        into += n;
        offset += quint64(n);
        length -= quint64(n);
    }
    return true;
}

// Anonymous memory as large as the file, filled only where the archive around the big value
// lies: pages never written cost nothing and read as zeros. It is not a mapping of the file, so
// nothing that happens to the file can fault it.
std::shared_ptr<char> sparseImage(quint64 size)
{
    void *memory =
        ::mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    return std::shared_ptr<char>(static_cast<char *>(memory), [size](char *p) { ::munmap(p, size_t(size)); });
}

bool isString(const Object &object)
{
    return object.kind == Kind::AsciiString || object.kind == Kind::Utf16String;
}

// Whether decoding `value` could not have looked at the bytes left unread in [begin, end), and
// it holds none of them: an index set reads its range data and a model object may read what it
// decodes, and a second data value may share the one left on disk. An archive holding any of
// these is read whole.
bool keepsClearOf(const PlistValue &value, const char *begin, const char *end)
{
    switch (value.type()) {
    case PlistValue::Type::IndexSet:
    case PlistValue::Type::Object:
        return false;
    case PlistValue::Type::Data: {
        const QByteArray bytes = value.data();
        return bytes.isEmpty() || bytes.constData() >= end || bytes.constData() + bytes.size() <= begin;
    }
    case PlistValue::Type::Array: {
        const PlistArray items = value.toArray();
        return std::all_of(items.cbegin(), items.cend(),
                           [&](const PlistValue &item) { return keepsClearOf(item, begin, end); });
    }
    case PlistValue::Type::Dictionary: {
        const PlistDictionary items = value.toDictionary();
        return std::all_of(items.cbegin(), items.cend(),
                           [&](const PlistValue &item) { return keepsClearOf(item, begin, end); });
    }
    default:
        return true;
    }
}

// Bytes from an object's marker to its end.
quint64 extentOf(const Object &object, const uchar *marker, int referenceSize)
{
    const quint64 header = quint64(object.bytes - marker);
    switch (object.kind) {
    case Kind::Null:
    case Kind::Bool:
        return 1;
    case Kind::Integer:
        return 1 + (quint64(1) << (*marker & 0x0f));
    case Kind::Real:
        return object.single ? 5 : 9;
    case Kind::Date:
        return 9;
    case Kind::Uid:
        return 2 + quint64(*marker & 0x0f);
    case Kind::Data:
    case Kind::AsciiString:
        return header + object.count;
    case Kind::Utf16String:
        return header + 2 * object.count;
    case Kind::Array:
    case Kind::Set:
        return header + object.count * quint64(referenceSize);
    case Kind::Dictionary:
        return header + 2 * object.count * quint64(referenceSize);
    }
    return ~quint64(0);
}
} // namespace

// Walks from the trailer to the value with positioned reads into the image, each piece fetched
// just before BinaryPlistReader (which checks every offset, count and reference) looks at it.
class KeyedArchiveFile::Locator
{
public:
    Locator(int fd, quint64 size, char *image) : m_fd(fd), m_size(size), m_image(image) {}

    bool locate(QLatin1StringView key, quint64 &offset, quint64 &length);
    bool readFailed() const { return m_readFailed; }
    // Where the located value's marker lies.
    quint64 valueMarker() const { return m_valueMarker; }

    // Once everything but [begin, end) is loaded: whether the object at `marker` is the only one
    // that reaches into that span. Any other would be decoded from bytes never read.
    bool spanIsOnlyTheValue(quint64 marker, quint64 begin, quint64 end) const
    {
        Object object;
        for (quint64 ref = 0; ref < m_reader.objectCount(); ++ref) {
            const quint64 offset = m_reader.offsetOf(ref);
            if (offset == marker)
                continue; // the value itself, perhaps under a second number
            if (offset == BinaryPlistReader::Invalid || !m_reader.object(ref, object))
                return false;
            const quint64 stop =
                offset + extentOf(object, reinterpret_cast<const uchar *>(m_image) + offset, m_reader.referenceSize());
            if (offset < end && stop > begin)
                return false;
        }
        return true;
    }

    // Reads the whole file into the image; every load after it is already done.
    bool loadAll()
    {
        m_whole = load(0, m_size);
        return m_whole;
    }

    // Reads [offset, offset + length) of the file into the image at the same place.
    bool load(quint64 offset, quint64 length)
    {
        if (offset > m_size || length > m_size - offset)
            return false;
        if (length == 0 || m_whole)
            return true;
        if (!readAt(m_fd, m_image + offset, offset, length)) {
            m_readFailed = true;
            return false;
        }
        return true;
    }

private:
    quint64 position(const uchar *at) const { return quint64(reinterpret_cast<const char *>(at) - m_image); }

    bool object(quint64 ref, Object &out)
    {
        m_lastRef = ref;
        const quint64 offset = m_reader.offsetOf(ref);
        return offset != BinaryPlistReader::Invalid && load(offset, std::min(MarkerWindow, m_size - offset)) &&
               m_reader.object(ref, out);
    }

    quint64 reference(const Object &container, quint64 index)
    {
        const quint64 entries = container.kind == Kind::Dictionary ? 2 * container.count : container.count;
        const auto width = quint64(m_reader.referenceSize());
        if (index >= entries || !load(position(container.bytes) + index * width, width))
            return BinaryPlistReader::Invalid;
        return m_reader.reference(container, index);
    }

    bool spells(const Object &text, QLatin1StringView key)
    {
        if (!isString(text) || text.count != quint64(key.size()))
            return false;
        const quint64 width = text.kind == Kind::Utf16String ? 2 : 1;
        return load(position(text.bytes), width * text.count) && BinaryPlistReader::equals(text, key);
    }

    quint64 find(const Object &dictionary, QLatin1StringView key)
    {
        if (dictionary.kind != Kind::Dictionary || dictionary.count > MaxEntries)
            return BinaryPlistReader::Invalid;
        Object candidate;
        for (quint64 i = 0; i < dictionary.count; ++i) {
            if (object(reference(dictionary, i), candidate) && spells(candidate, key))
                return reference(dictionary, dictionary.count + i);
        }
        return BinaryPlistReader::Invalid;
    }

    // Entry `uid` of "$objects".
    bool member(quint64 uid, Object &out) { return uid < m_objects.count && object(reference(m_objects, uid), out); }
    bool memberByUid(const Object &uid, Object &out)
    {
        return uid.kind == Kind::Uid && member(quint64(uid.integer), out);
    }

    int m_fd;
    quint64 m_size;
    char *m_image;
    bool m_readFailed = false;
    bool m_whole = false;
    BinaryPlistReader m_reader;
    Object m_objects;
    quint64 m_lastRef = BinaryPlistReader::Invalid;
    quint64 m_valueMarker = BinaryPlistReader::Invalid;
};

bool KeyedArchiveFile::Locator::locate(QLatin1StringView key, quint64 &offset, quint64 &length)
{
    if (m_size < HeaderSize + 2 + TrailerSize || !load(0, HeaderSize) || !load(m_size - TrailerSize, TrailerSize) ||
        !m_reader.open(m_image, qsizetype(m_size)))
        return false;
    const quint64 tableBytes = m_reader.objectCount() * quint64(m_reader.offsetSize()); // open() bounds it by the size
    if (tableBytes > MaxOffsetTableBytes || !load(m_reader.offsetTablePosition(), tableBytes))
        return false;

    Object top, topEntries, rootUid, root, keys, values;
    if (!object(m_reader.topObject(), top) || top.kind != Kind::Dictionary)
        return false;
    if (!object(find(top, QLatin1StringView("$objects")), m_objects) || m_objects.kind != Kind::Array)
        return false;
    if (!object(find(top, QLatin1StringView("$top")), topEntries) ||
        !object(find(topEntries, QLatin1StringView("root")), rootUid) || !memberByUid(rootUid, root) ||
        root.kind != Kind::Dictionary)
        return false;
    if (!object(find(root, QLatin1StringView("NS.keys")), keys) || keys.kind != Kind::Array ||
        !object(find(root, QLatin1StringView("NS.objects")), values) || values.kind != Kind::Array ||
        keys.count != values.count || keys.count > MaxEntries)
        return false;

    for (quint64 i = 0; i < keys.count; ++i) {
        Object uid, name;
        if (!object(reference(keys, i), uid) || !memberByUid(uid, name))
            return false;
        if (!spells(name, key))
            continue;
        Object value;
        if (!object(reference(values, i), uid) || !memberByUid(uid, value))
            return false;
        if (value.kind == Kind::Dictionary) { // an NSData instance: its bytes under "NS.data"
            Object inner;
            if (!object(find(value, QLatin1StringView("NS.data")), inner))
                return false;
            if (inner.kind != Kind::Uid)
                value = inner;
            else if (!memberByUid(inner, value))
                return false;
        }
        if (value.kind != Kind::Data)
            return false;
        m_valueMarker = m_reader.offsetOf(m_lastRef);
        offset = position(value.bytes);
        length = value.count;
        return offset <= m_size && length <= m_size - offset;
    }
    return false;
}

KeyedArchiveFile::Status KeyedArchiveFile::open(const QString &path, QLatin1StringView key)
{
    m_root = PlistValue();
    m_image.reset();
    m_dataOffset = 0;
    m_dataSize = 0;
    m_file.close();
    if (!RegularFile::open(m_file, path, nullptr, QIODevice::Unbuffered))
        return Status::Unreadable;
    m_fileSize = m_file.size();
    if (m_fileSize <= 0)
        return Status::NotInPlace;
    // A small file goes to the heap, whose memory is reused from call to call; a big one to fresh
    // pages that stay untouched where the value lies.
    const bool whole = m_fileSize <= m_wholeReadLimit;
    const std::shared_ptr<char> image =
        whole ? std::shared_ptr<char>(new char[size_t(m_fileSize)], std::default_delete<char[]>())
              : sparseImage(quint64(m_fileSize));
    if (!image)
        return Status::NotInPlace;

    const int fd = m_file.handle();
    Locator locator(fd, quint64(m_fileSize), image.get());
    if (whole && !locator.loadAll())
        return Status::Unreadable;
    quint64 offset = 0;
    quint64 length = 0;
    if (!locator.locate(key, offset, length))
        return locator.readFailed() ? Status::Unreadable : Status::NotInPlace;
    // Everything but the value, each byte at its own place.
    if (!locator.load(0, offset) || !locator.load(offset + length, quint64(m_fileSize) - offset - length))
        return Status::Unreadable;
    if (!locator.spanIsOnlyTheValue(locator.valueMarker(), offset, offset + length))
        return Status::NotInPlace;

    const PlistValue root = KeyedUnarchiver::unarchiveObjectWithBytes(image.get(), qsizetype(m_fileSize), image);
    const QString name(key);
    const QByteArray value = root[name].data();
    // The decoder must have found the value where the locator did, and nothing else may have
    // read the span left unread; else the archive is unusual enough (two such keys, an index
    // set, a model object) to be read whole.
    if (!root.isDictionary() || !root[name].isData() || value.constData() != image.get() + offset ||
        quint64(value.size()) != length)
        return Status::NotInPlace;
    PlistDictionary entries = root.toDictionary();
    entries.remove(name);
    const PlistValue rest(entries, root.isMutable());
    if (!keepsClearOf(rest, value.constData(), value.constData() + value.size()))
        return Status::NotInPlace;
    if (!sizeUnchanged())
        return Status::Unreadable;
    m_root = rest;
    m_dataOffset = qint64(offset);
    m_dataSize = qint64(length);
    if (whole)
        m_image = image;
    else
        ::posix_fadvise(fd, off_t(offset), off_t(length), POSIX_FADV_SEQUENTIAL);
    return Status::Ready;
}

bool KeyedArchiveFile::sizeUnchanged() const
{
    struct stat info;
    return ::fstat(m_file.handle(), &info) == 0 && qint64(info.st_size) == m_fileSize;
}

bool KeyedArchiveFile::readData(const Sink &sink, qsizetype pieceSize) const
{
    if (m_root.isNil() || pieceSize <= 0)
        return false;
    if (m_image) { // read whole at opening
        for (qint64 done = 0; done < m_dataSize; done += pieceSize)
            sink(m_image.get() + m_dataOffset + done, qsizetype(std::min<qint64>(pieceSize, m_dataSize - done)));
        return sizeUnchanged();
    }
    QByteArray piece(qsizetype(std::min<qint64>(pieceSize, m_dataSize)), Qt::Uninitialized);
    for (qint64 done = 0; done < m_dataSize;) {
        const qint64 n = std::min<qint64>(piece.size(), m_dataSize - done);
        if (!readAt(m_file.handle(), piece.data(), quint64(m_dataOffset + done), quint64(n)))
            return false;
        sink(piece.constData(), qsizetype(n));
        done += n;
    }
    return sizeUnchanged();
}
