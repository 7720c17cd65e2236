// Writes the fuzzer's seed corpus: valid archives of every kind of value that our archiver
// writes, and plain binary property lists. Usage: keyed_archive_seeds FOLDER
#include "../FuzzArchiveObject.h"

#include "platform/archive/PropertyList.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace {
// Takes and returns the value, so a mutable one can be written inline within the nested
// initialisers below.
PlistValue flagged(PlistValue value)
{
    value.setMutable(true);
    return value;
}

std::shared_ptr<FuzzArchiveObject> sampleObject()
{
    // This one object is placed in the root three times, once under "child" and twice in
    // "children", so the seed has repeated references to the same object.
    auto child = std::make_shared<FuzzArchiveObject>();
    child->fields.insert(QStringLiteral("uniqueID"), PlistValue(QStringLiteral("3F2A-CHILD")));
    child->fields.insert(QStringLiteral("selection"), PlistValue(IndexSet::fromIndexes({4}), false));
    auto root = std::make_shared<FuzzArchiveObject>();
    // Gives two separate runs, 1 to 2 and 7. The range added next starts at 8589934592, which does
    // not fit in 32 bits.
    IndexSet ranges = IndexSet::fromIndexes({1, 2, 7});
    ranges.addRange(quint64(1) << 33, 3);
    // Has a value for each key in FuzzArchiveObject::keys(); an entry under another key would not
    // be archived. The values include edge cases: a date with milliseconds, one a day before 1970,
    // a negative number, bytes that are not text, a null inside an array, and a key starting with
    // the dollar sign that keyed archives use for their own keys.
    root->fields = {
        {QStringLiteral("uniqueID"), PlistValue(QStringLiteral("9C1B-ROOT"))},
        {QStringLiteral("creationDate"), PlistValue(QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC))},
        {QStringLiteral("title"), PlistValue(QStringLiteral("Grüße aus Köln – 日本"))},
        {QStringLiteral("number"), PlistValue(qint64(-70000))},
        {QStringLiteral("real"), PlistValue::singleReal(2.0f)},
        {QStringLiteral("flag"), PlistValue(true)},
        {QStringLiteral("date"), PlistValue(QDateTime::fromMSecsSinceEpoch(-86400000, Qt::UTC))},
        {QStringLiteral("data"), PlistValue(QByteArray("%PDF-1.4\n%\xe2\xe3"))},
        {QStringLiteral("tags"),
         PlistValue(PlistArray{PlistValue("Rechnung"), PlistValue::null(), flagged(PlistValue(QStringLiteral("x")))},
                    true)},
        {QStringLiteral("child"), PlistValue(child)},
        {QStringLiteral("children"), PlistValue(PlistArray{PlistValue(child), PlistValue(child)}, true)},
        {QStringLiteral("properties"),
         PlistValue(PlistDictionary{{QStringLiteral("k"), PlistValue(1.5)},
                                    {QStringLiteral("blob"), flagged(PlistValue(QByteArray(40, 'b')))},
                                    {QStringLiteral("fixed"), PlistValue(PlistArray{PlistValue(0)}, false)}},
                    true)},
        {QStringLiteral("selection"), PlistValue(ranges, true)},
        {QStringLiteral("$dollar"), PlistValue("escaped")},
    };
    return root;
}

// Empty bytes count as a failure and are tested before the file is opened, so a failed archiving
// neither creates an empty seed nor truncates an existing one. A short write fails as well.
bool write(const QDir &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

// Exit codes: 2 for wrong usage, 1 when at least one seed could not be written, 0 otherwise.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: keyed_archive_seeds FOLDER\n");
        return 2;
    }
    // The folder must already exist: it is not created here, and opening a file in a missing one
    // fails.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const PlistValue object(sampleObject());
    // Archived to bytes on its own because the database below stores it as the data value
    // "companyData", one archive within another. The same bytes also become a seed of their own.
    const QByteArray container =
        KeyedArchiver::archivedDataWithRootObject(PlistValue(PlistDictionary{{QStringLiteral("container"), object}}));
    const PlistValue database(
        PlistDictionary{{QStringLiteral("db_version"), PlistValue::singleReal(2.0f)},
                        {QStringLiteral("db_kind"), PlistValue(0)},
                        {QStringLiteral("isAlreadyOpen"), PlistValue(false)},
                        {QStringLiteral("host"), PlistValue(QStringLiteral("buero (Jörg Muster)"))},
                        {QStringLiteral("companyData"), PlistValue(container)},
                        {QStringLiteral("companyString"), PlistValue("0123456789abcdef0123456789abcdef")},
                        {QStringLiteral("preferences"), object},
                        {QStringLiteral("indexDictionary"),
                         PlistValue(PlistDictionary{{QStringLiteral("documentsSelection"), PlistValue(0)}}, true)}});
    // Has the "data" key that the stored-record fuzz target reads in place, and two more entries
    // for the rest that it compares.
    const PlistValue record(PlistDictionary{{QStringLiteral("data"), PlistValue(QByteArray(600, 'r'))},
                                            {QStringLiteral("quickLook"), PlistValue(QByteArray("\x89PNG\r\n"))},
                                            {QStringLiteral("fileIcon"), PlistValue(QByteArray("icon"))}},
                            false);
    bool ok =
        write(folder, QStringLiteral("ours-object.kvtarchive"), KeyedArchiver::archivedDataWithRootObject(object));
    // The write stands before "&& ok" on purpose: in the other order, one failure would skip all
    // later seeds. This way each file is tried and a failure is still remembered.
    ok = write(folder, QStringLiteral("ours-database.kvtarchive"),
               KeyedArchiver::archivedDataWithRootObject(database)) &&
         ok;
    ok = write(folder, QStringLiteral("ours-container.kvtarchive"), container) && ok;
    ok = write(folder, QStringLiteral("ours-record.kvtarchive"), KeyedArchiver::archivedDataWithRootObject(record)) &&
         ok;
    // An index set as the root itself, with three runs: 0, 5 to 6, and 300, which needs more than
    // one byte.
    ok = write(folder, QStringLiteral("ours-indexset.kvtarchive"),
               KeyedArchiver::archivedDataWithRootObject(PlistValue(IndexSet::fromIndexes({0, 5, 6, 300}), true))) &&
         ok;
    // Goes straight to the property-list writer without the keyed archiver, so the file has no
    // "$objects" table. The "uid" entry is a dictionary with the single key "CF$UID", the form in
    // which XML property lists write a UID.
    ok = write(folder, QStringLiteral("ours-plain.bplist"),
               PropertyList::toBinary(PlistValue(PlistDictionary{
                   {QStringLiteral("list"), PlistValue(PlistArray{PlistValue(1), PlistValue(2.5), PlistValue::null()})},
                   {QStringLiteral("uid"), PlistValue(PlistDictionary{{QStringLiteral("CF$UID"), PlistValue(3)}})},
                   {QStringLiteral("when"), PlistValue(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC))},
                   {QStringLiteral("text"), PlistValue(QStringLiteral("Köln"))}}))) &&
         ok;
    return ok ? 0 : 1;
}
