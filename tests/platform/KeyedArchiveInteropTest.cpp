// Cross-checks against an independent implementation: Python's plistlib reads what we write
// and writes archives in the platform's form that we read.
#include "ArchiveTestObject.h"
#include "platform/archive/ForeignArchivedObject.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Turns milliseconds since the platform's reference date, 1 January 2001 UTC, into a date.
// 978307200 is the Unix time of that moment in seconds. For example, 740000000500 appears in the
// dump below as the time 740000000.5.
QDateTime since2001(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(978307200000LL + msecs, Qt::UTC);
}

// Returns the value marked as mutable, which makes the archive name the mutable class, such as
// NSMutableString instead of a plain string. The parameter is taken by value so the flag can be
// set on it and the result returned.
PlistValue flagged(PlistValue value)
{
    value.setMutable(true);
    return value;
}

// Builds a set from pairs of location and length, not of first and last: {5, 3} holds the indexes
// 5, 6 and 7.
IndexSet ranges(std::initializer_list<IndexSet::Range> list)
{
    IndexSet set;
    for (const IndexSet::Range &range : list)
        set.addRange(range.location, range.length);
    return set;
}

// Makes a test object with just the given fields. Fields left out are written as null, as the
// expected dump shows for the child.
std::shared_ptr<ArchiveTestObject> object(PlistDictionary fields)
{
    auto result = std::make_shared<ArchiveTestObject>();
    result->fields = std::move(fields);
    return result;
}

class KeyedArchiveInterop : public ::testing::Test
{
protected:
    // Runs one of the interop scripts; its standard output, or the test fails.
    QByteArray python(const QString &script, const QStringList &arguments)
    {
        QProcess process;
        // The arguments go to the interpreter as a list and not through a shell, so paths need no
        // quoting. The script directory is a compile-time literal joined to KALVENTO_SOURCE_DIR.
        process.start(QStringLiteral("python3"),
                      QStringList{QStringLiteral(KALVENTO_SOURCE_DIR "/tests/platform/interop/") + script} + arguments);
        // ADD_FAILURE records the problem without leaving the function, since this function has to
        // return a value.
        if (!process.waitForStarted())
            ADD_FAILURE() << "python3 is not available";
        // Waits up to a minute. The checks after it tell a crash from a script that ended with an
        // error, and the latter shows its error output.
        process.waitForFinished(60000);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(KeyedArchiveInterop, PlistlibFindsThePlatformStructureInWhatWeWrite)
{
    // Used three times below, once as "child" and twice in "children". The archive must hold it as
    // one object, so the dump describes it once, under id 2, and refers to it as same_as 2 after
    // that.
    auto child = object({{QStringLiteral("uniqueID"), PlistValue("CHILD")},
                         {QStringLiteral("selection"), PlistValue(ranges({{5, 3}}), false)}});
    // The length is given explicitly because a literal with one zero byte would be read as an
    // empty string.
    auto other = object({{QStringLiteral("uniqueID"), PlistValue("OTHER")},
                         {QStringLiteral("data"), flagged(PlistValue(QByteArray(1, '\0')))}});
    // Mixes plain values with flagged ones, so that mutable and fixed forms of the same type stand
    // side by side. The range at 1 << 33 needs more than 32 bits, and "$dollar" starts with the
    // character that keyed archives reserve for their own keys.
    auto root = object({
        {QStringLiteral("uniqueID"), PlistValue("ROOT-1")},
        {QStringLiteral("title"), PlistValue(QStringLiteral("Grüße aus Köln"))},
        {QStringLiteral("number"), PlistValue(70000)},
        {QStringLiteral("real"), PlistValue::singleReal(2.0f)},
        {QStringLiteral("flag"), PlistValue(true)},
        {QStringLiteral("date"), PlistValue(since2001(740000000500))},
        {QStringLiteral("data"), PlistValue(QByteArray("\x01\x02"))},
        {QStringLiteral("tags"), PlistValue(PlistArray{PlistValue("Rechnung"), PlistValue::null(),
                                                       flagged(PlistValue(QStringLiteral("änderbar"))),
                                                       PlistValue(PlistArray{PlistValue("fest")}, false)},
                                            true)},
        {QStringLiteral("child"), PlistValue(child)},
        {QStringLiteral("children"), PlistValue(PlistArray{PlistValue(child), PlistValue(other), PlistValue(child)})},
        {QStringLiteral("properties"),
         PlistValue(PlistDictionary{{QStringLiteral("leer"), PlistValue(IndexSet(), true)},
                                    {QStringLiteral("fixed"),
                                     PlistValue(PlistDictionary{{QStringLiteral("n"), PlistValue(1.5)}}, false)}},
                    true)},
        {QStringLiteral("selection"), PlistValue(ranges({{1, 2}, {7, 1}, {quint64(1) << 33, 2}}), true)},
        {QStringLiteral("$dollar"), PlistValue("escaped")},
    });
    const QString file = path(QStringLiteral("ours.kvtdb"));
    ASSERT_TRUE(KeyedArchiver::archiveRootObjectToFile(PlistValue(root), file));

    // The script reads the file with plistlib and prints its structure as JSON, so none of our own
    // decoding takes part in this check.
    const QJsonObject dump = QJsonDocument::fromJson(python("keyed_archive_dump.py", {file})).object();
    // The "root" part gives each object with its class chain; "$dollar" appears as "$$dollar"
    // because a leading dollar sign is doubled on writing. The "raw" part is about the encoding:
    // 2.0 was written as a single-precision real, and the strings with umlauts as UTF-16.
    const QJsonObject expected = QJsonDocument::fromJson(R"({
      "root": {"class": "ArchiveTestObject", "classes": ["ArchiveTestObject", "KalventoDatabaseObject", "NSObject"],
        "id": 1, "fields": {
        "uniqueID": "ROOT-1", "title": "Grüße aus Köln", "number": 70000, "real": {"real": 2.0}, "flag": true,
        "date": {"class": "NSDate", "classes": ["NSDate", "NSObject"], "time": 740000000.5},
        "data": {"data": "0102"},
        "tags": {"class": "NSMutableArray", "classes": ["NSMutableArray", "NSArray", "NSObject"], "items": [
          "Rechnung",
          {"class": "NSNull", "classes": ["NSNull", "NSObject"]},
          {"class": "NSMutableString", "classes": ["NSMutableString", "NSString", "NSObject"], "string": "änderbar"},
          {"class": "NSArray", "classes": ["NSArray", "NSObject"], "items": ["fest"]}]},
        "child": {"class": "ArchiveTestObject", "classes": ["ArchiveTestObject", "KalventoDatabaseObject", "NSObject"],
          "id": 2, "fields": {"uniqueID": "CHILD",
          "selection": {"class": "NSIndexSet", "classes": ["NSIndexSet", "NSObject"], "ranges": [[5, 3]]},
          "title": null, "number": null, "real": null, "flag": null, "date": null, "data": null, "tags": null,
          "child": null, "children": null, "properties": null, "$$dollar": null}},
        "children": {"class": "NSMutableArray", "classes": ["NSMutableArray", "NSArray", "NSObject"], "items": [
          {"class": "ArchiveTestObject", "same_as": 2},
          {"class": "ArchiveTestObject", "classes": ["ArchiveTestObject", "KalventoDatabaseObject", "NSObject"],
           "id": 3, "fields": {"uniqueID": "OTHER",
           "data": {"class": "NSMutableData", "classes": ["NSMutableData", "NSData", "NSObject"], "data": "00"},
           "title": null, "number": null, "real": null, "flag": null, "date": null, "tags": null, "child": null,
           "children": null, "properties": null, "selection": null, "$$dollar": null}},
          {"class": "ArchiveTestObject", "same_as": 2}]},
        "properties": {"class": "NSMutableDictionary", "classes": ["NSMutableDictionary", "NSDictionary", "NSObject"],
          "entries": {
          "leer": {"class": "NSMutableIndexSet", "classes": ["NSMutableIndexSet", "NSIndexSet", "NSObject"],
                   "ranges": []},
          "fixed": {"class": "NSDictionary", "classes": ["NSDictionary", "NSObject"], "entries": {"n": {"real": 1.5}}}}},
        "selection": {"class": "NSMutableIndexSet", "classes": ["NSMutableIndexSet", "NSIndexSet", "NSObject"],
          "ranges": [[1, 2], [7, 1], [8589934592, 2]]},
        "$$dollar": "escaped"}},
      "raw": {"asciiNonAscii": false, "singles": [2.0], "utf16": ["Grüße aus Köln", "änderbar"]}
    })")
                                     .object();
    // A slip in the JSON text above would parse to an empty object. Without this check, it could
    // then match a dump that failed to parse as well.
    ASSERT_FALSE(expected.isEmpty());
    // Prints the whole dump on failure, since comparing two nested objects does not say where they
    // differ.
    EXPECT_EQ(dump.value(QStringLiteral("root")), expected.value(QStringLiteral("root")))
        << QJsonDocument(dump.value(QStringLiteral("root")).toObject()).toJson().toStdString();
    EXPECT_EQ(dump.value(QStringLiteral("raw")), expected.value(QStringLiteral("raw")))
        << QJsonDocument(dump.value(QStringLiteral("raw")).toObject()).toJson().toStdString();
}

TEST_F(KeyedArchiveInterop, WeReadWhatPlistlibWritesInThePlatformForm)
{
    const QString file = path(QStringLiteral("model"));
    // The second argument picks which archive the script writes; the other tests below ask for
    // "foreign" and "record".
    python("keyed_archive_write.py", {file, QStringLiteral("model")});
    const auto decoded = KeyedUnarchiver::unarchiveObjectWithFile(file).toObject<ArchiveTestObject>();
    // The cast gives null if the root is some other kind of object, and the checks further down
    // dereference it.
    ASSERT_TRUE(decoded);

    // Holds every byte value once, so a byte that was lost or changed in decoding would show,
    // including zero and those above 127.
    QByteArray bytes256;
    for (int i = 0; i < 256; ++i)
        bytes256.append(char(i));
    // Expected objects are built by hand to mirror what the script writes, so a change to the
    // script's model has to be made here too.
    auto child = object({{QStringLiteral("uniqueID"), PlistValue("CHILD-1")},
                         {QStringLiteral("title"), PlistValue(QStringLiteral("Steuerbescheid für 2023 – Köln"))},
                         {QStringLiteral("selection"), PlistValue(ranges({{5, 3}}), false)}});
    auto other = object({{QStringLiteral("uniqueID"), PlistValue("CHILD-2")},
                         {QStringLiteral("number"), PlistValue(-12)},
                         {QStringLiteral("flag"), PlistValue(false)}});
    // Covers nesting and mutability at each level. The date lies 365 days before the reference
    // date, so its stored time is negative, and the byte array is given its length because it
    // starts with a zero byte.
    const PlistValue properties(
        PlistDictionary{
            {QStringLiteral("nested"),
             PlistValue(PlistDictionary{{QStringLiteral("deep"),
                                         PlistValue(PlistArray{PlistValue(since2001(-31536000000)),
                                                               flagged(PlistValue(QByteArray("\x00\x01", 2)))},
                                                    true)}},
                        true)},
            {QStringLiteral("fixed"), PlistValue(PlistDictionary{{QStringLiteral("n"), PlistValue(1)}}, false)},
            {QStringLiteral("text"), flagged(PlistValue(QStringLiteral("änderbar")))}},
        true);
    // The number 4294967296 is 2 to the power of 32, the first value that no longer fits in 32
    // bits unsigned, so a decoder that narrows integers would return 0.
    const auto expected = object({
        {QStringLiteral("uniqueID"), PlistValue(QStringLiteral("ROOT-ÄÖÜ"))},
        {QStringLiteral("title"), PlistValue("Belege 2024")},
        {QStringLiteral("number"), PlistValue(qint64(4294967296))},
        {QStringLiteral("real"), PlistValue(2.5)},
        {QStringLiteral("flag"), PlistValue(true)},
        {QStringLiteral("date"), PlistValue(since2001(740000000250))},
        {QStringLiteral("data"), PlistValue(bytes256)},
        {QStringLiteral("tags"), PlistValue(PlistArray{PlistValue("Rechnung"), PlistValue(QStringLiteral("Grüße")),
                                                       PlistValue(QStringLiteral("日本")), PlistValue::null(),
                                                       PlistValue(PlistArray{PlistValue("fest")}, false)},
                                            true)},
        {QStringLiteral("child"), PlistValue(child)},
        {QStringLiteral("children"), PlistValue(PlistArray{PlistValue(child), PlistValue(other), PlistValue(child)})},
        {QStringLiteral("properties"), properties},
        {QStringLiteral("selection"), PlistValue(ranges({{0, 2}, {10, 1}, {300, 5}, {quint64(1) << 33, 2}}), true)},
    });
    // Compares by content, as the decoded and the expected objects are separate instances. It
    // therefore cannot show whether the repeated child came back as one object.
    EXPECT_TRUE(archiveValuesEqual(PlistValue(decoded), PlistValue(expected)));
    const PlistArray children = decoded->fields.value(QStringLiteral("children")).toArray();
    ASSERT_EQ(children.size(), 3);
    // Compares identity: both places in the array and the "child" field must lead to the same
    // instance, or a change made through one would not be seen through the others.
    EXPECT_EQ(children[0].toObject(), children[2].toObject());
    EXPECT_EQ(children[0].toObject(), decoded->fields.value(QStringLiteral("child")).toObject());
}

TEST_F(KeyedArchiveInterop, ForeignClassesAreKeptInTheirPlaceAndTheRestReads)
{
    const QString file = path(QStringLiteral("foreign"));
    python("keyed_archive_write.py", {file, QStringLiteral("foreign")});
    const PlistArray items = KeyedUnarchiver::unarchiveObjectWithFile(file).toArray();
    // An unknown class must not shorten the list; its neighbours keep their positions, and the
    // lines below index by them.
    ASSERT_EQ(items.size(), 3);
    // An instance whose class is not known here is decoded as a ForeignArchivedObject, which
    // carries its class names and its entries.
    const auto foreign = items[0].toObject<ForeignArchivedObject>();
    ASSERT_TRUE(foreign);
    // The full chain of superclasses is kept, not just the name, because it has to be written out
    // again.
    EXPECT_EQ(foreign->archiveClassChain(), (QStringList{"ForeignViewClass", "NSView", "NSObject"}));
    ASSERT_EQ(foreign->entries().size(), 1);
    EXPECT_EQ(foreign->entries()[0].key, QStringLiteral("frame"));
    EXPECT_EQ(foreign->entries()[0].value, PlistValue("{{0, 0}, {10, 10}}"));
    // The items after the foreign one decode normally, including an empty index set that is not
    // mutable.
    EXPECT_TRUE(archiveValuesEqual(PlistValue(PlistArray{items[1], items[2]}, true),
                                   PlistValue(PlistArray{PlistValue("kept"), PlistValue(IndexSet(), false)}, true)));

    // Written again, plistlib finds the foreign instance as it was.
    const QString again = path(QStringLiteral("again"));
    // Writes the decoded list, foreign object included, so that the dump shows what survives
    // reading and writing.
    ASSERT_TRUE(KeyedArchiver::archiveRootObjectToFile(PlistValue(items, true), again));
    const QJsonObject dump = QJsonDocument::fromJson(python("keyed_archive_dump.py", {again})).object();
    const QJsonObject first = dump["root"]["items"][0].toObject();
    EXPECT_EQ(first["class"].toString(), QStringLiteral("ForeignViewClass"));
    EXPECT_EQ(first["fields"]["frame"].toString(), QStringLiteral("{{0, 0}, {10, 10}}"))
        << QJsonDocument(dump).toJson().toStdString();
}

TEST_F(KeyedArchiveInterop, RecordWrittenByPlistlibHandsOutItsDataUncopied)
{
    const QString file = path(QStringLiteral("record"));
    python("keyed_archive_write.py", {file, QStringLiteral("record")});
    const PlistValue record = KeyedUnarchiver::unarchiveObjectWithFile(file);
    ASSERT_TRUE(record.isDictionary());
    // The root dictionary keeps its fixed form; reading must not turn it into a mutable one.
    EXPECT_FALSE(record.isMutable());
    QByteArray pattern;
    for (int i = 0; i < 256; ++i)
        pattern.append(char(i));
    const QByteArray data = record[QStringLiteral("data")].data();
    // The pattern of 256 bytes repeated 64 times makes 16384 bytes, and they are compared in full.
    EXPECT_EQ(data, pattern.repeated(64));
    // Qt answers false here for a byte array that has no allocation of its own. Copying a
    // QByteArray shares its bytes, so the temporary gives the same answer as the value.
    EXPECT_FALSE(QByteArray(data).data_ptr().isMutable()); // a view into the file's buffer
    // A second, short value in the same record is read correctly beside the large one.
    EXPECT_EQ(record[QStringLiteral("fileIcon")].data(), QByteArray("icon"));
}
} // namespace
