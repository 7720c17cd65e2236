#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>
#include <memory>

// A checked view over the bytes of a "bplist00" file. Nothing is decoded up front: objects
// are read on demand by their number, and every offset, count and reference is checked
// against the file's size before it is followed, so any input is safe to read.
class BinaryPlistReader
{
public:
    enum class Kind : quint8 {
        Null,
        Bool,
        Integer,
        Real,
        Date,
        Data,
        AsciiString,
        Utf16String,
        Uid,
        Array,
        Set,
        Dictionary,
    };

    // The header of one object. For strings `count` is the number of characters, for data
    // the number of bytes, for arrays, sets and dictionaries the number of entries.
    struct Object
    {
        Kind kind = Kind::Null;
        bool flag = false;   // Bool
        bool single = false; // Real stored in 4 bytes
        qint64 integer = 0;  // Integer; Uid (non-negative)
        double real = 0.0;   // Real; Date (seconds since 2001-01-01 UTC)
        const uchar *bytes = nullptr;
        quint64 count = 0;
    };

    // Reads the trailer; false when the bytes are no well-formed binary property list.
    bool open(const char *data, qsizetype size);

    qsizetype size() const { return m_size; }
    quint64 objectCount() const { return m_objectCount; }
    quint64 topObject() const { return m_topObject; }
    // Where the offset table lies and how wide its entries and the object references are:
    // what a reader that loads the file piece by piece needs to fetch before asking for objects.
    quint64 offsetTablePosition() const { return m_offsetTable; }
    int offsetSize() const { return m_offsetSize; }
    int referenceSize() const { return m_refSize; }
    // The position of object `ref`'s marker; Invalid when the number or its offset is bad.
    quint64 offsetOf(quint64 ref) const;

    // The object numbered `ref`; false when the number, its offset or its extent is bad.
    bool object(quint64 ref, Object &out) const;

    // Entry `index` of an array's or set's references, or the key (or value) references of
    // a dictionary (values follow the keys: pass `count + index`). The answer is checked
    // against the object count; ~0 when it is out of range.
    quint64 reference(const Object &container, quint64 index) const;
    quint64 valueReference(const Object &dictionary, quint64 index) const
    {
        return reference(dictionary, dictionary.count + index);
    }

    static QString string(const Object &text);
    // Whether a string object spells `key`, without building a QString.
    static bool equals(const Object &text, QLatin1StringView key);
    static bool equals(const Object &text, QStringView key);

    // Finds `key` among a dictionary's keys; the value's reference, or ~0.
    quint64 find(const Object &dictionary, QLatin1StringView key) const;

    static constexpr quint64 Invalid = ~quint64(0);

    // What keeps data views into `bytes` valid: the buffer itself when `bytes` owns one
    // (shared, not copied), else nothing, and data must be copied out.
    static std::shared_ptr<const void> ownerOf(const QByteArray &bytes);

private:
    quint64 readSized(const uchar *at, int width) const;

    const uchar *m_data = nullptr;
    qsizetype m_size = 0;
    quint64 m_objectCount = 0;
    quint64 m_topObject = 0;
    quint64 m_offsetTable = 0; // objects live in [8, m_offsetTable)
    int m_offsetSize = 0;
    int m_refSize = 0;
};
