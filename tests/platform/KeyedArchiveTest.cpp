/*
 * Exercises KeyedArchiver and KeyedUnarchiver as a pair: values and object graphs are archived,
 * read back and compared for type, mutability, identity and contents. roundTrip() carries the
 * simple cases, while tests that care about the bytes keep them to count, compare or open with the
 * plain property-list reader. A class the unarchiver does not know comes back as a
 * ForeignArchivedObject and must be written out again unchanged. The last part covers lifetimes
 * and files: whether decoded data points into its source, what a failed write leaves behind, and
 * which paths read as nil.
 */
#include "ArchiveTestObject.h"
#include "platform/archive/ForeignArchivedObject.h"

#include "platform/archive/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
const QString ValueKey = QStringLiteral("value");

PlistValue roundTrip(const PlistValue &root, const KeyedUnarchiver::ClassMap &classMap = {})
{
    const QByteArray bytes = KeyedArchiver::archivedDataWithRootObject(root);
    // A fatal ASSERT returns from the function and so compiles only where the return type is void.
    // After a failure here the empty bytes still go on to the unarchiver.
    EXPECT_FALSE(bytes.isEmpty());
    // bytes is a local, so decoded data that points into it has to keep the buffer alive by itself
    // once this returns.
    return KeyedUnarchiver::unarchiveObjectWithData(bytes, classMap);
}

PlistValue mutableData(const QByteArray &bytes)
{
    PlistValue value(bytes);
    value.setMutable(true);
    return value;
}

PlistValue mutableString(const QString &text)
{
    PlistValue value(text);
    value.setMutable(true);
    return value;
}

IndexSet indexSet(std::initializer_list<IndexSet::Range> ranges)
{
    IndexSet set;
    for (const IndexSet::Range &range : ranges)
        set.addRange(range.location, range.length);
    return set;
}

// Counts from 1970 in UTC, so negative arguments are earlier dates: -86400000 is one day before,
// 31 December 1969.
QDateTime utc(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

std::shared_ptr<ArchiveTestObject> makeObject(const QString &title)
{
    auto object = std::make_shared<ArchiveTestObject>();
    // The ID is derived from the title, so an ASCII title gives a marker that can be searched for
    // in the raw archive, such as "ID-Gruppe".
    object->fields.insert(QStringLiteral("uniqueID"), PlistValue(QStringLiteral("ID-") + title));
    object->fields.insert(QStringLiteral("title"), PlistValue(title));
    return object;
}

struct ValueCase
{
    const char *name;
    PlistValue value;
};

void PrintTo(const ValueCase &c, std::ostream *os)
{
    *os << c.name;
}

class KeyedArchiveValues : public ::testing::TestWithParam<ValueCase>
{};

// Every kind of value comes back with its type, mutability and contents.
TEST_P(KeyedArchiveValues, RoundTripKeepsTypeMutabilityAndContents)
{
    const PlistValue &value = GetParam().value;
    // The value is tried first as a member of a dictionary and then as the root, because a
    // reference can reach it from either place.
    const PlistValue decoded = roundTrip(PlistValue(PlistDictionary{{ValueKey, value}}));
    ASSERT_TRUE(decoded.isDictionary());
    EXPECT_TRUE(archiveValuesEqual(decoded[ValueKey], value)) << GetParam().name;

    // And the same as the root object itself.
    EXPECT_TRUE(archiveValuesEqual(roundTrip(value), value)) << GetParam().name;
}

// The values sit on edges of the encoding. "$null" as ordinary text must not be confused with the
// nil entry in slot 0, and 256 is the first integer that needs a second byte. dateBefore2001 lies
// before the 2001 reference date of NSDate, so its stored time is negative: -86400 - 978307200 =
// -978393600 seconds. In ranges, location 200 no longer fits in seven bits, and hugeIndex uses
// locations beyond 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Values, KeyedArchiveValues,
    ::testing::Values(
        ValueCase{"ascii", PlistValue(QStringLiteral("Rechnung 2024-17"))},
        ValueCase{"nonAscii", PlistValue(QStringLiteral("Grüße aus Köln – „Beleg“ 😀"))},
        ValueCase{"emptyString", PlistValue(QString(""))},
        ValueCase{"nullLookalike", PlistValue(QStringLiteral("$null"))},
        ValueCase{"longText", PlistValue(QString(5000, QChar(u'ä')))},
        ValueCase{"mutableString", mutableString(QStringLiteral("änderbar"))}, ValueCase{"zero", PlistValue(0)},
        ValueCase{"byteEdge", PlistValue(256)}, ValueCase{"negative", PlistValue(qint64(-1))},
        ValueCase{"int64Min", PlistValue(std::numeric_limits<qint64>::min())},
        ValueCase{"int64Max", PlistValue(std::numeric_limits<qint64>::max())},
        ValueCase{"double", PlistValue(1234.5678)}, ValueCase{"single", PlistValue::singleReal(2.0f)},
        ValueCase{"yes", PlistValue(true)}, ValueCase{"no", PlistValue(false)},
        ValueCase{"date", PlistValue(utc(1718000000123))}, ValueCase{"dateBefore2001", PlistValue(utc(-86400000))},
        ValueCase{"emptyData", PlistValue(QByteArray(""))},
        ValueCase{"data", PlistValue(QByteArray("\x00\x01\xffPDF", 6))},
        ValueCase{"mutableData", mutableData(QByteArray("mutable"))}, ValueCase{"null", PlistValue::null()},
        ValueCase{"mutableArray", PlistValue(PlistArray{PlistValue(1), PlistValue(QStringLiteral("a"))}, true)},
        ValueCase{"array", PlistValue(PlistArray{PlistValue(1), PlistValue(true)}, false)},
        ValueCase{"emptyArray", PlistValue(PlistArray{}, true)},
        ValueCase{"nested",
                  PlistValue(PlistDictionary{{QStringLiteral("inner"),
                                              PlistValue(PlistArray{PlistValue(PlistDictionary{}, false)}, true)},
                                             {QStringLiteral("ä-key"), PlistValue(2.5)}},
                             true)},
        ValueCase{"dictionary", PlistValue(PlistDictionary{{QStringLiteral("k"), PlistValue(1)}}, false)},
        ValueCase{"emptyIndexSet", PlistValue(IndexSet(), false)},
        ValueCase{"oneRange", PlistValue(indexSet({{3, 1}}), false)},
        ValueCase{"ranges", PlistValue(indexSet({{0, 2}, {200, 1}, {1u << 20, 300}}), true)},
        ValueCase{"hugeIndex", PlistValue(indexSet({{quint64(1) << 40, 1}, {quint64(1) << 50, 2}}), false)}),
    [](const ::testing::TestParamInfo<ValueCase> &info) { return std::string(info.param.name); });

TEST(KeyedArchive, ObjectGraphKeepsClassesFieldsAndSharedIdentity)
{
    // shared is reachable three times, once through child and twice through children, while
    // "other" is a separate object between the two.
    auto shared = makeObject(QStringLiteral("Gruppe"));
    auto root = makeObject(QStringLiteral("Archiv"));
    root->fields.insert(QStringLiteral("number"), PlistValue(7));
    root->fields.insert(QStringLiteral("date"), PlistValue(utc(1700000000000)));
    root->fields.insert(QStringLiteral("tags"), PlistValue(PlistArray{PlistValue("a"), PlistValue("b")}, true));
    root->fields.insert(QStringLiteral("child"), PlistValue(shared));
    root->fields.insert(
        QStringLiteral("children"),
        PlistValue(PlistArray{PlistValue(shared), PlistValue(makeObject("other")), PlistValue(shared)}));
    // Instances keep their class under "$class", so a field whose own name begins with a dollar
    // sign must not be taken for one of the archive's entries.
    root->fields.insert(QStringLiteral("$dollar"), PlistValue(QStringLiteral("escaped key")));

    const QByteArray bytes = KeyedArchiver::archivedDataWithRootObject(PlistValue(root));
    // The shared object is archived once.
    EXPECT_EQ(bytes.count("ID-Gruppe"), 1);

    const auto decoded = KeyedUnarchiver::unarchiveObjectWithData(bytes).toObject<ArchiveTestObject>();
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(archiveValuesEqual(PlistValue(decoded), PlistValue(root)));
    const PlistArray children = decoded->fields.value(QStringLiteral("children")).toArray();
    ASSERT_EQ(children.size(), 3);
    // These compare pointers, not contents: the three references must decode to one object. The
    // last check guards against the opposite mistake of merging objects that are distinct.
    EXPECT_EQ(children[0].toObject(), children[2].toObject());
    EXPECT_EQ(children[0].toObject(), decoded->fields.value(QStringLiteral("child")).toObject());
    EXPECT_NE(children[0].toObject(), children[1].toObject());
}

TEST(KeyedArchive, MissingKeyDecodesAsNil)
{
    auto object = std::make_shared<ArchiveTestObject>();
    object->fields.insert(QStringLiteral("title"), PlistValue(QStringLiteral("only this")));
    object->fields.insert(QStringLiteral("number"), PlistValue()); // recorded as "$null"
    const auto decoded = roundTrip(PlistValue(object)).toObject<ArchiveTestObject>();
    ASSERT_TRUE(decoded);
    // presentKeys tells a key stored as nil from a key that is absent. fields cannot, because
    // number is missing from it although its key was in the archive.
    EXPECT_TRUE(decoded->presentKeys.contains(QStringLiteral("title")));
    EXPECT_TRUE(decoded->presentKeys.contains(QStringLiteral("number"))) << "the key is there, pointing at $null";
    EXPECT_EQ(decoded->fields.keys(), QStringList{QStringLiteral("title")});
}

TEST(KeyedArchive, ObjectThatContainsItselfIsNotArchived)
{
    // The loop runs through a second object, so the archiver has to notice an object it is still
    // in the middle of writing. shared above is also met repeatedly, but that is allowed because
    // it is never inside itself.
    auto object = makeObject(QStringLiteral("loop"));
    auto middle = makeObject(QStringLiteral("middle"));
    middle->fields.insert(QStringLiteral("child"), PlistValue(object));
    object->fields.insert(QStringLiteral("child"), PlistValue(middle));
    // Empty bytes mean failure here. A nil root, by contrast, still gives a non-empty archive.
    EXPECT_TRUE(KeyedArchiver::archivedDataWithRootObject(PlistValue(object)).isEmpty());
    object->fields.remove(QStringLiteral("child")); // break the cycle so the objects are freed
}

TEST(KeyedArchive, AnUnknownClassIsKeptInItsPlaceAndWrittenBackUnchanged)
{
    auto unknown = std::make_shared<ArchiveTestSubObject>();
    unknown->fields.insert(QStringLiteral("title"), PlistValue(QStringLiteral("newer")));
    const PlistValue root(PlistArray{PlistValue(makeObject("known")), PlistValue(unknown), PlistValue(3)}, true);
    const PlistValue decoded = roundTrip(root);
    ASSERT_TRUE(decoded.isArray());
    const PlistArray items = decoded.toArray();
    ASSERT_EQ(items.size(), 3); // nothing shifts
    EXPECT_TRUE(items[0].toObject<ArchiveTestObject>());
    const auto foreign = items[1].toObject<ForeignArchivedObject>();
    ASSERT_TRUE(foreign);
    // The whole chain is compared, not just the class name, since the ancestors are written back
    // too.
    EXPECT_EQ(foreign->archiveClassChain(), unknown->archiveClassChain());
    EXPECT_EQ(items[2], PlistValue(3));
    // Written again it is the same instance: the same bytes as the object it came from.
    EXPECT_EQ(KeyedArchiver::archivedDataWithRootObject(decoded), KeyedArchiver::archivedDataWithRootObject(root));
}

TEST(KeyedArchive, ADictionaryWithKeysThatAreNotTextsIsKeptAsItWas)
{
    // {1: "one", "two": 2} inside a dictionary the model reads.
    const QByteArray bytes = KeyedArchiver::archivedDataWithRootObject(PlistValue(
        PlistDictionary{
            {QStringLiteral("inner"),
             PlistValue(std::make_shared<ForeignArchivedObject>(
                 QStringList{"NSDictionary", "NSObject"},
                 QList<ForeignArchivedObject::Entry>{
                     {QStringLiteral("NS.keys"), PlistValue(PlistArray{PlistValue(1), PlistValue("two")}),
                      ForeignArchivedObject::Form::ReferenceArray},
                     {QStringLiteral("NS.objects"), PlistValue(PlistArray{PlistValue("one"), PlistValue(2)}),
                      ForeignArchivedObject::Form::ReferenceArray}}))},
            {QStringLiteral("plain"), PlistValue(QStringLiteral("read"))}},
        true));
    // PlistDictionary has text keys and cannot hold the key 1. Only the inner dictionary therefore
    // falls back to a ForeignArchivedObject, while the outer one decodes as usual.
    const PlistValue decoded = KeyedUnarchiver::unarchiveObjectWithData(bytes);
    ASSERT_TRUE(decoded.isDictionary()) << "the rest of the archive reads";
    EXPECT_EQ(decoded[QStringLiteral("plain")], PlistValue(QStringLiteral("read")));
    const auto inner = decoded[QStringLiteral("inner")].toObject<ForeignArchivedObject>();
    ASSERT_TRUE(inner);
    // Entry 0 is NS.keys, and its first element must still be the number 1, not the text "1".
    EXPECT_EQ(inner->entries().value(0).value.toArray().value(0), PlistValue(1));
    // Equal bytes also require the entries to keep their order and form, and the writer to give
    // the same output for the same graph.
    EXPECT_EQ(KeyedArchiver::archivedDataWithRootObject(decoded), bytes);
}

TEST(KeyedArchive, ClassMapDecodesAClassAsAnotherForOneUnarchiving)
{
    const QByteArray bytes = KeyedArchiver::archivedDataWithRootObject(PlistValue(makeObject("cell")));
    // The map goes from the class name found in the archive to a factory. The factory returns a
    // subclass, so the result still passes as an ArchiveTestObject and only the cast below tells
    // the two apart.
    const KeyedUnarchiver::ClassMap map = {
        {QStringLiteral("ArchiveTestObject"), [] { return std::make_shared<ArchiveTestSubObject>(); }}};
    const auto mapped = KeyedUnarchiver::unarchiveObjectWithData(bytes, map).toObject<ArchiveTestObject>();
    ASSERT_TRUE(mapped);
    EXPECT_TRUE(std::dynamic_pointer_cast<ArchiveTestSubObject>(mapped));
    EXPECT_EQ(mapped->fields.value(QStringLiteral("title")), PlistValue(QStringLiteral("cell")));
    // The mapping does not outlive that unarchiving.
    const auto plain = KeyedUnarchiver::unarchiveObjectWithData(bytes).toObject<ArchiveTestObject>();
    // Checked before the cast, because a null pointer would also make the EXPECT_FALSE below pass.
    ASSERT_TRUE(plain);
    EXPECT_FALSE(std::dynamic_pointer_cast<ArchiveTestSubObject>(plain));
}

TEST(KeyedArchive, NilRootArchivesAndReadsBackAsNil)
{
    const QByteArray bytes = KeyedArchiver::archivedDataWithRootObject(PlistValue());
    // Reading gives nil for a stored nil and for a failure alike, so this check is what shows that
    // archiving itself worked.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(bytes).isNil());
}

// The archive has the platform's shape, seen through the plain property-list reader.
TEST(KeyedArchive, ArchiveHasThePlatformStructure)
{
    const PlistValue root(PlistDictionary{{QStringLiteral("db_version"), PlistValue::singleReal(2.0f)},
                                          {QStringLiteral("tags"), PlistValue(PlistArray{PlistValue("x")}, true)}},
                          true);
    const PlistValue plist = PropertyList::fromBinary(KeyedArchiver::archivedDataWithRootObject(root));
    ASSERT_TRUE(plist.isDictionary());
    EXPECT_EQ(plist[QStringLiteral("$archiver")], PlistValue(QStringLiteral("NSKeyedArchiver")));
    EXPECT_EQ(plist[QStringLiteral("$version")], PlistValue(100000));
    // The root is number 1 because slot 0 is taken by "$null".
    EXPECT_EQ(plist[QStringLiteral("$top")][QStringLiteral("root")][QStringLiteral("CF$UID")], PlistValue(1));
    const PlistArray objects = plist[QStringLiteral("$objects")].toArray();
    ASSERT_GT(objects.size(), 2);
    EXPECT_EQ(objects[0], PlistValue(QStringLiteral("$null")));
    const PlistValue top = objects[1];
    const qint64 classUid = top[QStringLiteral("$class")][QStringLiteral("CF$UID")].toInteger();
    // The number comes from the archive and is used as a list index below, so its bounds are
    // checked first. Zero would mean that the class points at "$null".
    ASSERT_GT(classUid, 0);
    ASSERT_LT(classUid, objects.size());
    EXPECT_EQ(objects[classUid][QStringLiteral("$classname")], PlistValue(QStringLiteral("NSMutableDictionary")));
    EXPECT_EQ(
        objects[classUid][QStringLiteral("$classes")],
        PlistValue(PlistArray{PlistValue("NSMutableDictionary"), PlistValue("NSDictionary"), PlistValue("NSObject")}));
    // Keys and values are parallel lists of references: entry i of one belongs to entry i of the
    // other. db_version sorts before tags, so it is expected at index 0.
    const PlistArray keys = top[QStringLiteral("NS.keys")].toArray();
    const PlistArray values = top[QStringLiteral("NS.objects")].toArray();
    ASSERT_EQ(keys.size(), 2);
    ASSERT_EQ(values.size(), 2);
    const qint64 versionUid = values[0][QStringLiteral("CF$UID")].toInteger();
    EXPECT_EQ(objects[keys[0][QStringLiteral("CF$UID")].toInteger()], PlistValue("db_version"));
    // The 2.0 must stay a single-precision real. The numeric check on the next line would pass for
    // a double as well.
    EXPECT_TRUE(objects[versionUid].isSinglePrecision());
    EXPECT_EQ(objects[versionUid].toReal(), 2.0);
}

TEST(KeyedArchive, DataFromAnOwnedBufferIsAViewAndFromABorrowedOneACopy)
{
    const QByteArray blob(100000, 'x');
    const QByteArray bytes = KeyedArchiver::archivedDataWithRootObject(
        PlistValue(PlistDictionary{{QStringLiteral("data"), PlistValue(blob)}}));
    const PlistValue viewed = KeyedUnarchiver::unarchiveObjectWithData(bytes)[QStringLiteral("data")];
    // The data is a view if its pointer lies inside the archive's own memory. bytes is const, so
    // asking for its pointer does not detach it and move the buffer.
    const char *begin = bytes.constData();
    EXPECT_GE(viewed.data().constData(), begin);
    EXPECT_LT(viewed.data().constData(), begin + bytes.size());
    EXPECT_EQ(viewed.data(), blob);

    PlistValue copied;
    {
        QByteArray scratch = bytes;
        // scratch shares its memory with bytes until it is detached. Without this, fill() below
        // would detach it first and write to fresh memory, and the borrowed buffer would never
        // change.
        scratch.detach();
        // fromRawData() wraps the memory without owning it, so nothing the unarchiver holds could
        // keep it valid. If the result were a view, it would read zeros instead of 'x' after the
        // fill.
        copied = KeyedUnarchiver::unarchiveObjectWithData(
            QByteArray::fromRawData(scratch.constData(), scratch.size()))[QStringLiteral("data")];
        scratch.fill('\0'); // the borrowed buffer changes and goes away
    }
    EXPECT_EQ(copied.data(), blob);
}

// googletest creates a new fixture object for each test, so each starts with an empty directory
// that is deleted afterwards. The exact file listings below depend on that.
class KeyedArchiveFile : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(KeyedArchiveFile, FileFormReadsTheFileAndHandsOutDataViewsThatOutliveTheFile)
{
    const QByteArray blob = QByteArray(300000, 'r') + QByteArray("end");
    const QString file = path(QStringLiteral("record"));
    const PlistValue root(PlistDictionary{{QStringLiteral("data"), PlistValue(blob)},
                                          {QStringLiteral("quickLook"), PlistValue(QByteArray("png"))},
                                          {QStringLiteral("fileIcon"), PlistValue(QByteArray("icon"))}},
                          false);
    ASSERT_TRUE(KeyedArchiver::archiveRootObjectToFile(root, file));
    // The listing must hold the target and nothing else, so a temporary file used while writing
    // may not stay behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("record")});

    // The decoded dictionary is a temporary that is gone after this statement, so the extracted
    // value alone must keep the mapping alive.
    PlistValue data = KeyedUnarchiver::unarchiveObjectWithFile(file)[QStringLiteral("data")];
    ASSERT_TRUE(data.isData());
    const QByteArray view = data.data();
    // Copying a QByteArray copies the handle and not the bytes, so the copy answers for the same
    // memory. It has no owning header when the memory is borrowed.
    EXPECT_FALSE(QByteArray(view).data_ptr().isMutable()); // borrowed memory: the mapping, not a copy
    // On Unix, removing a file takes away its name, while existing mappings of it stay valid.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(data.data(), blob); // the mapping lives as long as the value
    // view borrows its bytes and keeps nothing alive, so it must not be read once data is reset on
    // the next line. ownedData() has to supply bytes that survive that reset.
    const QByteArray copy = data.ownedData();
    data = PlistValue();
    EXPECT_EQ(copy, blob);
}

TEST_F(KeyedArchiveFile, FailedArchivingLeavesThePreviousFileIntact)
{
    const QString file = path(QStringLiteral("Kalvento.kvtdb"));
    ASSERT_TRUE(KeyedArchiver::archiveRootObjectToFile(PlistValue(QStringLiteral("previous")), file));
    auto loop = makeObject(QStringLiteral("loop"));
    // An object that is its own child cannot be archived, which makes the write fail although the
    // path is fine.
    loop->fields.insert(QStringLiteral("child"), PlistValue(loop));
    QString error;
    EXPECT_FALSE(KeyedArchiver::archiveRootObjectToFile(PlistValue(loop), file, &error));
    EXPECT_FALSE(error.isEmpty());
    // The object holds a shared pointer to itself and would never be freed without this.
    loop->fields.clear();
    EXPECT_EQ(KeyedUnarchiver::unarchiveObjectWithFile(file), PlistValue(QStringLiteral("previous")));
    // The second kind of failure: the value is fine, but the directory does not exist. The error
    // argument is optional and left out here.
    EXPECT_FALSE(KeyedArchiver::archiveRootObjectToFile(PlistValue(1), path(QStringLiteral("missing/dir/file"))));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Kalvento.kvtdb")});
}

TEST_F(KeyedArchiveFile, NonRegularAndMissingFilesReadAsNilWithoutBlocking)
{
    const QString fifo = path(QStringLiteral("fifo"));
    // Opening a FIFO for reading normally waits until a writer appears, and none ever does here. A
    // reader that opened it like a regular file would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithFile(fifo).isNil());
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithFile(m_dir.path()).isNil());
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithFile(path(QStringLiteral("none"))).isNil());
    // An empty file is regular and opens normally, but mmap refuses a length of zero, so this case
    // is separate from the ones above.
    QFile empty(path(QStringLiteral("empty")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithFile(empty.fileName()).isNil());
}
} // namespace
