// Our databases against an independent keyed-archive implementation (Python's plistlib).
#include "ArchiveTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Runs Python scripts against a package and turns their JSON output into values to compare. Tests
// ask for python3 first and skip themselves without it, because a missing interpreter gives an
// empty result here without recording a failure.
class Interop : public ArchiveTest
{
protected:
    // Runs one of the interop scripts; its standard output, or nothing when it failed.
    std::optional<QByteArray> runScript(const QString &script, const QStringList &arguments)
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            return std::nullopt;
        // The process is local to this call, so the script has to be finished and its output read
        // before returning.
        QProcess process;
        process.setWorkingDirectory(QStringLiteral(KALVENTO_SOURCE_DIR "/tests/store/interop"));
        process.start(python,
                      QStringList{QStringLiteral(KALVENTO_SOURCE_DIR "/tests/store/interop/") + script} + arguments);
        // Three ways to fail: no end within 60 seconds, a crash, or an exit code other than 0. The
        // script's error output goes into the test failure, since the caller sees just an empty
        // optional.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            ADD_FAILURE() << script.toStdString() << ": " << process.readAllStandardError().toStdString();
            return std::nullopt;
        }
        return process.readAllStandardOutput();
    }
    QJsonObject readWithPlistlib(const QString &package)
    {
        const std::optional<QByteArray> output = runScript(QStringLiteral("read_database.py"), {package});
        // An empty object after a failure keeps the chained lookups in the tests valid: they give
        // undefined values, and the comparisons fail instead of crashing.
        return output ? QJsonDocument::fromJson(*output).object() : QJsonObject();
    }
    static QStringList strings(const QJsonValue &array)
    {
        QStringList result;
        // An item that is not a string becomes an empty string and keeps its place, so it shows up
        // as a difference.
        for (const QJsonValue &item : array.toArray())
            result.append(item.toString());
        return result;
    }
};

// The script writes the database, our code opens it and every expected value is read through the
// model. The document is then saved and read back by the script, which covers both directions in
// one test.
TEST_F(Interop, ADatabaseWrittenByPlistlibOpensWithEveryValue)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const QString package = path("Python.kvtdoc");
    ASSERT_TRUE(runScript(QStringLiteral("write_database.py"), {package}));
    DocumentError error;
    auto document = open(package, &error);
    ASSERT_TRUE(document) << error.localizedFailureReason.toStdString();

    auto container = document->container();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->uniqueID(), QStringLiteral("CONTAINER-1"));
    EXPECT_EQ(container->containerTitle(), QStringLiteral("Buchhaltung"));
    EXPECT_EQ(container->containerDescription(), QStringLiteral("Firma"));
    EXPECT_EQ(container->creationDate(), QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC));
    ASSERT_EQ(container->groups().size(), 1);
    auto group = container->groups().value(0);
    EXPECT_EQ(group->groupTitle(), QStringLiteral("Eingangsrechnungen"));
    EXPECT_EQ(group->groupDescription(), QStringLiteral("2023"));
    EXPECT_EQ(group->groupColorTag(), 7);
    EXPECT_FALSE(group->isLocked());
    EXPECT_TRUE(group->hasMonitoredFolder());
    EXPECT_EQ(group->folderPath(), QStringLiteral("/home/erika/Scans"));
    EXPECT_EQ(group->properties().value("origin"), PlistValue("import"));
    EXPECT_EQ(container->folderGroupsArray().size(), 1);

    ASSERT_EQ(group->documentCount(), 1);
    auto record = group->documents().value(0);
    EXPECT_EQ(record->uniqueID(), QStringLiteral("DOC-1"));
    // The half second matters: it shows that fractions of a second are decoded, and it is checked
    // again in the saved file at the end.
    EXPECT_EQ(record->fileDate(), QDateTime(QDate(2023, 4, 30), QTime(12, 0, 0, 500), Qt::UTC));
    EXPECT_EQ(record->modificationDate(), QDateTime(QDate(2023, 4, 29), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(record->dateAdded(), QDateTime(QDate(2023, 5, 1), QTime(8, 30, 1), Qt::UTC));
    EXPECT_EQ(record->string(), QStringLiteral("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(record->path(), QStringLiteral("Files/DOC-1/Invoice"));
    EXPECT_EQ(record->iconPath(), QStringLiteral("Files/DOC-1/Invoice.png"));
    EXPECT_EQ(record->name(), QStringLiteral("Invoice"));
    EXPECT_EQ(record->title(), QStringLiteral("Rechnung März"));
    EXPECT_EQ(record->extension(), QStringLiteral("pdf"));
    EXPECT_EQ(record->fileKind(), QStringLiteral("PDF document"));
    EXPECT_EQ(record->slipNumber(), QStringLiteral("RE-17"));
    // The euro sign, the dash and the umlauts lie outside ASCII, so this also checks that text is
    // decoded correctly.
    EXPECT_EQ(record->contentString(), QStringLiteral("Summe 119,00 € — Grüße"));
    EXPECT_EQ(record->fileSize(), 48213.0);
    EXPECT_EQ(record->comment(), QStringLiteral("paid"));
    EXPECT_EQ(record->documentColorTag(), 3);
    EXPECT_TRUE(record->isLocked());
    EXPECT_EQ(record->tags(), (QStringList{"Steuer", "2023"}));
    // Mutability is part of what is decoded: the array has to come back as a mutable one, not
    // merely with equal items.
    EXPECT_TRUE(record->storedValue("tags").isMutable());
    // A key that the database lacks reads as nil in storage and does not stop the archive from
    // opening.
    EXPECT_TRUE(record->storedValue("fileID").isNil());
    EXPECT_TRUE(group->folderFileIDs().isEmpty());

    ASSERT_EQ(container->logs().size(), 1);
    EXPECT_EQ(container->logs().value(0)->objectUniqueID(), QStringLiteral("DOC-1"));
    EXPECT_EQ(container->logs().value(0)->logKind(), 0);

    auto preferences = document->preferences();
    ASSERT_TRUE(preferences);
    EXPECT_TRUE(preferences->isSetupDone());
    EXPECT_FALSE(preferences->autoLockDocuments());
    EXPECT_EQ(preferences->voucherNumber(), 18);
    EXPECT_EQ(preferences->voucherPrefix(), QStringLiteral("RE-"));
    EXPECT_EQ(preferences->sortOrder(), 4);
    EXPECT_EQ(preferences->sortKind(), 1);
    EXPECT_TRUE(preferences->validationPosssible());
    EXPECT_EQ(preferences->ocrLanguageKind(), 2);
    // The stored value stays nil although the accessor below answers 0. Keeping the two apart is
    // what lets the save write a null instead of an invented 0.
    EXPECT_TRUE(preferences->storedValue("folderImportDateUsageKind").isNil());
    EXPECT_EQ(preferences->folderImportDateUsageKind(), 0);
    EXPECT_EQ(document->indexDictionary().value("groupsSelection"), PlistValue(0));
    EXPECT_TRUE(document->isInitialDataCreated());

    // Saved again, the missing keys are written as the platform writes a nil field: the key,
    // pointing at "$null".
    ASSERT_FALSE(save(*document));
    const QJsonObject read = readWithPlistlib(package);
    const QJsonObject savedDocument = read["container"]["groups"][0].toObject()["documents"][0].toObject();
    EXPECT_TRUE(strings(savedDocument["keys"]).contains("fileID"));
    // Presence is asserted first, so a key that was dropped is reported as such and not as a wrong
    // value.
    ASSERT_TRUE(read["preferences"].toObject().contains("folderImportDateUsageKind"));
    EXPECT_TRUE(read["preferences"]["folderImportDateUsageKind"].isNull());
    // Dates are stored as seconds since the start of 2001 in UTC. From there to 30 April 2023 are
    // 8154 days, or 704505600 seconds; noon adds 43200 and the fraction 0.5.
    EXPECT_EQ(savedDocument["fileDate"].toObject()["time"].toDouble(), 704548800.5);
}

// Opens and saves an archive of ours and lets the script list what is in the file. Whole key lists
// and whole type descriptions are compared, so an extra key, a lost key or a changed number type
// fails as well as a wrong value.
TEST_F(Interop, PlistlibReadsOurDatabaseWithExactlyTheTableKeysAndTypes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const QString package = path("Ours.kvtdoc");
    makeArchive(package, 1);
    auto document = open(package);
    ASSERT_TRUE(document);
    // save() gives back an error when it fails, so false means success.
    ASSERT_FALSE(save(*document));

    const QJsonObject read = readWithPlistlib(package);
    // The expected keys are in alphabetical order, as the script delivers them.
    EXPECT_EQ(strings(read["keys"]),
              (QStringList{"companyData", "companyString", "db_kind", "db_version", "host", "indexDictionary",
                           "isAlreadyOpen", "isInitialDataCreated", "preferences"}));
    const QJsonObject values = read["values"].toObject();
    // The width is checked too: the version is a real of 4 bytes, not of 8.
    EXPECT_EQ(values["db_version"].toObject(), (QJsonObject{{"type", "real"}, {"value", 2.0}, {"bytes", 4}}));
    EXPECT_EQ(values["db_kind"].toObject(), (QJsonObject{{"type", "integer"}, {"value", 0}}));
    EXPECT_EQ(values["isInitialDataCreated"].toObject(), (QJsonObject{{"type", "bool"}, {"value", true}}));
    // The document is still open while the script reads, so the saved file carries the lock flag,
    // and below it our own lock text as host.
    EXPECT_EQ(values["isAlreadyOpen"].toObject(), (QJsonObject{{"type", "bool"}, {"value", true}}));
    EXPECT_EQ(values["host"].toObject(), (QJsonObject{{"type", "string"}, {"value", myLockText()}}));
    // For the two company entries the type alone is compared, not the content.
    EXPECT_EQ(values["companyData"].toObject()["type"], "data");
    EXPECT_EQ(values["companyString"].toObject()["type"], "string");
    // The archive names the class followed by its superclasses up to NSObject, and the order
    // counts.
    EXPECT_EQ(strings(values["preferences"].toObject()["classes"]),
              (QStringList{"KalventoPreferences", "KalventoDatabaseObject", "NSObject"}));
    const QJsonObject index = values["indexDictionary"].toObject();
    EXPECT_EQ(index["class"], "NSMutableDictionary");
    EXPECT_EQ(index["items"].toObject()["groupsSelection"].toObject(),
              (QJsonObject{{"type", "integer"}, {"value", 0}}));

    const QJsonObject container = read["container"].toObject();
    EXPECT_EQ(strings(container["classes"]), (QStringList{"KalventoContainer", "KalventoDatabaseObject", "NSObject"}));
    EXPECT_EQ(strings(container["keys"]), (QStringList{"containerDescription", "containerTitle", "creationDate",
                                                       "groups", "logs", "properties", "uniqueID"}));
    // Taken from the model itself, so a field added to coderKeys() is expected in the file without
    // a change here. Sorted to match the script's order.
    QStringList documentKeys = KalventoDocument().coderKeys();
    documentKeys.sort();
    EXPECT_EQ(strings(container["groups"][0].toObject()["documents"][0].toObject()["keys"]), documentKeys);
    EXPECT_EQ(container["groups"][0].toObject()["documents"][0].toObject()["tags"].toObject()["$class"],
              "NSMutableArray");
    EXPECT_EQ(strings(container["logs"]), QStringList{"KalventoLogObject"});
    const QJsonObject preferences = read["preferences"].toObject();
    // JSON keeps booleans and numbers apart, so a 1 in the file would not pass for true.
    EXPECT_EQ(preferences["isFirstSaveDone"], true);
    EXPECT_EQ(preferences["folderImportDateUsageKind"], 1);
    EXPECT_EQ(preferences["validationPosssible"], false);
}

} // namespace

namespace {

// What the platform or a newer program wrote survives a save by this one unchanged.
TEST_F(Interop, DatesUnknownObjectsNumberKeysAndNilFieldsSurviveAReSave)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const QString package = path("Planted.kvtdoc");
    makeArchive(package, 2);
    // The script's "plant" command changes the package in place, and "check" reports on it as
    // JSON.
    ASSERT_TRUE(runScript(QStringLiteral("fidelity.py"), {QStringLiteral("plant"), package}));
    // The baseline is taken after planting and before our code opens the package, so the later
    // comparison shows exactly what opening and saving did.
    const std::optional<QByteArray> planted =
        runScript(QStringLiteral("fidelity.py"), {QStringLiteral("check"), package});
    ASSERT_TRUE(planted);

    DocumentError error;
    auto document = open(package, &error);
    ASSERT_TRUE(document) << error.localizedFailureReason.toStdString();
    // The model sees only what it knows, and nothing shifted.
    ASSERT_EQ(document->allDocuments().size(), 2);
    // The unknown object comes first in the stored list, yet the first record the model shows is
    // Invoice0. It is passed over here and must still be in its old place after the save.
    EXPECT_EQ(document->allDocuments().constFirst()->name(), QStringLiteral("Invoice0"));
    // 978307200 seconds separate 1970 from 2001. The stored time is 700000000.1234568, of which
    // the model shows whole milliseconds, 700000000123.
    EXPECT_EQ(document->allDocuments().constFirst()->creationDate(),
              QDateTime::fromMSecsSinceEpoch(978307200000LL + 700000000123LL, Qt::UTC));
    // Sets one field to nil, so that the save has a null key to write.
    ASSERT_TRUE(document->allDocuments().constFirst()->setStoredValue(QStringLiteral("note"), PlistValue()));
    ASSERT_FALSE(save(*document));

    const std::optional<QByteArray> saved =
        runScript(QStringLiteral("fidelity.py"), {QStringLiteral("check"), package});
    ASSERT_TRUE(saved);
    const QJsonObject before = QJsonDocument::fromJson(*planted).object();
    const QJsonObject after = QJsonDocument::fromJson(*saved).object();
    // Writing the date back from its milliseconds would give 700000000.123. The full digits must
    // survive, so an untouched date has to keep its original number.
    EXPECT_EQ(after["creationTime"].toString(), QStringLiteral("700000000.1234568")) << "bit for bit";
    EXPECT_EQ(after["creationTime"], before["creationTime"]);
    EXPECT_EQ(after["documents"], before["documents"]);
    // Still the first item, so the unknown object kept both its class and its position.
    EXPECT_EQ(after["documents"].toArray().first().toString(), QStringLiteral("KalventoFutureThing"));
    EXPECT_EQ(after["future"], before["future"]);
    EXPECT_EQ(after["future"]["count"].toInt(), 7);
    EXPECT_EQ(after["numbered"], before["numbered"]);
    // The keys must remain the numbers 1 and 2. Turned into the texts "1" and "2" they would not
    // be equal.
    EXPECT_EQ(after["numbered"]["keys"].toArray(), (QJsonArray{1, 2}));
    // Fields that are nil are written as the platform writes them: the key, pointing at "$null".
    const QStringList nullKeys = strings(after["nullKeys"]);
    // Exactly the field set above, so saving turned no other field in this report into a null.
    EXPECT_EQ(nullKeys, QStringList{QStringLiteral("note")});

    // And it reads again with the same values.
    auto again = open(package, &error);
    // The first document still exists at this point, so this also opens the package a second time
    // beside it.
    ASSERT_TRUE(again);
    EXPECT_EQ(again->allDocuments().size(), 2);
}

} // namespace
