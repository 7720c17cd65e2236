/*
 * Checks what an archive package looks like on disk and how it survives saving, reopening, failing
 * writes and damage. The tests share one pattern: makeArchive writes a good package, a test edits
 * it through an open document or directly in its database file, and the result is read back from
 * disk. The database is a keyed archive whose companyData entry holds a second archive with the
 * container, sealed by companyString. Two tables of cases drive the refusals, one for database
 * versions and one for crafted or damaged packages. A failed open must leave both the document and
 * the folder untouched.
 */
#include "ArchiveTestSupport.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/FileOperations.h"
#include "store/Seal.h"

#include <QCoreApplication>
#include <QSet>
#include <QSignalSpy>

namespace {

using DocumentPackage = ArchiveTest;

QSet<QString> keysOf(const PlistValue &dictionary)
{
    const QStringList keys = dictionary.toDictionary().keys();
    return QSet<QString>(keys.begin(), keys.end());
}

// The root keys of a package saved as new. A save after opening adds "host" to them, so the tests
// build that larger set from this one.
const QSet<QString> kDatabaseKeysWithoutHost = {"db_version",    "db_kind",        "isInitialDataCreated",
                                                "isAlreadyOpen", "companyData",    "companyString",
                                                "preferences",   "indexDictionary"};

TEST_F(DocumentPackage, FirstSaveOfANewArchiveWritesTheDatabaseTableWithoutALock)
{
    makeArchive(path("New.kvtdoc"));
    const PlistValue root = readDatabase(path("New.kvtdoc"));
    ASSERT_TRUE(root.isDictionary());
    EXPECT_EQ(keysOf(root), kDatabaseKeysWithoutHost);
    EXPECT_TRUE(root["db_version"].isNumber());
    EXPECT_EQ(root["db_version"].toReal(), 2.0);
    EXPECT_EQ(root["db_kind"], PlistValue(0));
    EXPECT_EQ(root["isInitialDataCreated"], PlistValue(true));
    EXPECT_EQ(root["isAlreadyOpen"], PlistValue(false));
    EXPECT_TRUE(root["preferences"].toObject<KalventoPreferences>());
    EXPECT_TRUE(root["preferences"].toObject<KalventoPreferences>()->isFirstSaveDone());
    EXPECT_EQ(root["indexDictionary"].toDictionary().value("groupsSelection"), PlistValue(0));
    EXPECT_EQ(root["indexDictionary"].toDictionary().value("documentsSelection"), PlistValue(0));

    // The seal covers the container data exactly as stored.
    ASSERT_TRUE(root["companyData"].isData());
    EXPECT_EQ(root["companyString"].toString(), Seal::sealOfData(root["companyData"].data(), Seal::integrityText()));
    // The container lies in an archive inside the archive: reading the database yields plain bytes
    // here, which need unarchiving a second time.
    const PlistValue company = KeyedUnarchiver::unarchiveObjectWithData(root["companyData"].data());
    EXPECT_EQ(keysOf(company), QSet<QString>{"container"});
    EXPECT_TRUE(company["container"].toObject<KalventoContainer>());
}

TEST_F(DocumentPackage, ASaveAfterOpeningWritesTheLockAndAFreshSeal)
{
    makeArchive(path("A.kvtdoc"));
    auto document = open(path("A.kvtdoc"));
    ASSERT_TRUE(document);
    document->container()->setContainerTitle(QStringLiteral("Changed title"));
    // Saving answers an optional error, so false means success, here and in the other tests.
    ASSERT_FALSE(save(*document));
    const PlistValue root = readDatabase(path("A.kvtdoc"));
    EXPECT_EQ(keysOf(root), kDatabaseKeysWithoutHost + QSet<QString>{"host"});
    EXPECT_EQ(root["host"], PlistValue(myLockText()));
    EXPECT_EQ(root["isAlreadyOpen"], PlistValue(true));
    EXPECT_EQ(root["companyString"].toString(), Seal::sealOfData(root["companyData"].data(), Seal::integrityText()));
    // What was read stays what the integrity check tests.
    EXPECT_NE(document->clientData(), std::optional<QByteArray>(root["companyData"].data()));
    // The document keeps the data and the seal it read at opening as a matching pair, while the
    // save writes a new pair to disk. Refreshing just one of the two in memory would break this
    // match.
    EXPECT_EQ(document->companyString(), Seal::sealOfData(*document->clientData(), Seal::integrityText()));
}

// One database version and whether it may be opened. A nil version stands for a database without
// the db_version key.
struct VersionCase
{
    const char *name;
    PlistValue version;
    bool opens;
};
// GoogleTest calls this to print a parameter, so a failure shows the case name and not the raw
// bytes of the struct.
void PrintTo(const VersionCase &c, std::ostream *os)
{
    *os << c.name;
}

class DatabaseVersions : public ArchiveTest, public ::testing::WithParamInterface<VersionCase>
{};

TEST_P(DatabaseVersions, NewerDatabasesAreRefused)
{
    makeArchive(path("V.kvtdoc"));
    editDatabase(path("V.kvtdoc"), [](PlistDictionary &root) {
        if (GetParam().version.isNil())
            root.remove("db_version");
        else
            root.insert("db_version", GetParam().version);
    });
    DocumentError error;
    auto document = open(path("V.kvtdoc"), &error);
    EXPECT_EQ(bool(document), GetParam().opens);
    if (GetParam().opens)
        return;
    // A refused version carries the same domain, code and description as a damaged package; the
    // failure reason and the recovery suggestion tell the two apart.
    EXPECT_EQ(error.domain, QStringLiteral("NSBrannocDomain"));
    EXPECT_EQ(error.code, -57);
    EXPECT_EQ(error.localizedDescription, localizedString("DOCUMENT_OPEN_ERROR."));
    EXPECT_EQ(error.localizedFailureReason, localizedString("APP_VERSION_TOO_OLD_ALERT"));
    EXPECT_EQ(error.localizedRecoverySuggestion, localizedString("PLEASE_UPDATE_TO_LATEST_HINT"));
}

// The limit lies just above 2.0, and a missing version passes as old. 2.0 is exact in single and
// double precision, so neither form may count as newer. 2.1 in single precision is a little under
// 2.1 but still above 2.0, so it is refused.
INSTANTIATE_TEST_SUITE_P(Table, DatabaseVersions,
                         ::testing::Values(VersionCase{"two", PlistValue::singleReal(2.0f), true},
                                           VersionCase{"twoAsDouble", PlistValue(2.0), true},
                                           VersionCase{"older", PlistValue::singleReal(1.5f), true},
                                           VersionCase{"missing", PlistValue(), true},
                                           VersionCase{"twoPointOne", PlistValue::singleReal(2.1f), false},
                                           VersionCase{"three", PlistValue(3), false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Kind 3 is accepted on reading but does not survive: the next save writes 0, the same value a new
// archive gets.
TEST_F(DocumentPackage, KindThreeIsReadAndWrittenBackAsZero)
{
    makeArchive(path("K.kvtdoc"));
    editDatabase(path("K.kvtdoc"), [](PlistDictionary &root) { root.insert("db_kind", PlistValue(3)); });
    auto document = open(path("K.kvtdoc"));
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->isBrisvel());
    ASSERT_FALSE(save(*document));
    EXPECT_EQ(readDatabase(path("K.kvtdoc"))["db_kind"], PlistValue(0));
}

TEST_F(DocumentPackage, DeletedRecordsGoAtTheFirstSaveAndTheSecondFindsNothingToDo)
{
    const QStringList ids = makeArchive(path("D.kvtdoc"), 3);
    auto document = open(path("D.kvtdoc"));
    ASSERT_TRUE(document);
    auto group = document->allGroups().value(0);
    // Takes the first two records out of the group, leaving the third. The ids of those two then
    // go on the delete list, together with one that has no folder, which must not make the save
    // fail.
    group->setDocuments({group->documents().value(2)});
    document->setDeleteIDSArray({ids[0], ids[1], QStringLiteral("NOT-THERE")});
    ASSERT_FALSE(save(*document));
    EXPECT_FALSE(QFileInfo::exists(path("D.kvtdoc/Files/") + ids[0]));
    EXPECT_FALSE(QFileInfo::exists(path("D.kvtdoc/Files/") + ids[1]));
    EXPECT_TRUE(QFileInfo::exists(path("D.kvtdoc/Files/") + ids[2]));
    // The list is not emptied by the save. The second save therefore meets three ids whose folders
    // are already gone and has to pass over them without an error.
    EXPECT_EQ(document->deleteIDSArray().size(), 3);
    ASSERT_FALSE(save(*document));
    EXPECT_TRUE(QFileInfo::exists(path("D.kvtdoc/Files/") + ids[2] + QStringLiteral("/Invoice2")));
}

// Every stored value of every object, by class and coder key.
QMap<QString, PlistValue> storedValues(Document &document)
{
    QMap<QString, PlistValue> values;
    auto add = [&](const QString &prefix, const KalventoDatabaseObject &object) {
        for (const QString &key : object.coderKeys()) {
            const PlistValue value = object.storedValue(key);
            // Arrays that hold objects are left out, because their groups, records and logs are
            // added one by one below under their own ids. An empty array is kept: value(0) then
            // gives a default value, which is not an object.
            if (!value.isArray() || value.toArray().value(0).type() != PlistValue::Type::Object)
                values.insert(prefix + key, value);
        }
    };
    // The prefixes keep equal coder keys of different objects apart in the one map, for example
    // "container." for the container and the unique id for a group.
    add("preferences.", *document.preferences());
    add("container.", *document.container());
    for (const auto &group : document.allGroups())
        add(group->uniqueID() + ".", *group);
    for (const auto &record : document.allDocuments())
        add(record->uniqueID() + ".", *record);
    for (const auto &log : document.container()->logs())
        add(log->uniqueID() + ".", *log);
    return values;
}

TEST_F(DocumentPackage, OpeningAndSavingKeepsEveryStoredValueIncludingNils)
{
    const QString package = path("R.kvtdoc");
    makeArchive(package, 2);
    {
        // Values of every kind, and fields an older archive would lack.
        auto document = open(package);
        ASSERT_TRUE(document);
        auto record = document->allDocuments().value(0);
        record->setTags({QStringLiteral("Steuer"), QStringLiteral("2024")});
        record->setStoredValue("fileSize", PlistValue(qint64(123456789)));
        record->setStoredValue("fileID", PlistValue());
        record->setStoredValue("note", PlistValue());
        record->setComment(QStringLiteral("Kommentar mit Umlauten: äöü ß €"));
        record->setFileDate(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58, 250), Qt::UTC));
        record->setProperties({{"custom", PlistValue(42)}});
        document->preferences()->setStoredValue("folderImportDateUsageKind", PlistValue());
        document->preferences()->setVoucherPrefix(QStringLiteral("RE-"));
        document->container()->setStoredValue("containerDescription", PlistValue());
        document->allGroups().value(0)->setGroupColorTag(3);
        ASSERT_FALSE(save(*document));
    }
    // Added once the first document is gone, so the next open meets a child that the program did
    // not write. The saves that follow must carry it along.
    writeTestFile(package + QStringLiteral("/Notes.txt"), "an unknown child of the package");
    const Snapshot filesBefore = packageSnapshot(package + QStringLiteral("/Files"));

    auto first = open(package);
    ASSERT_TRUE(first);
    // The comparison at the end is between two reopened documents, so these values have already
    // been through one save. It shows that another round of opening and saving changes nothing
    // more.
    const QMap<QString, PlistValue> stored = storedValues(*first);
    EXPECT_TRUE(stored.value(first->allDocuments().value(0)->uniqueID() + ".fileID").isNil());
    // The typed getter turns a stored nil into 0, yet the nil itself has to stay in the archive
    // and must not be written back as 0.
    EXPECT_EQ(first->preferences()->folderImportDateUsageKind(), 0);
    // The counter is shared by all file wrappers, so it is compared around the save alone. An
    // equal count means that unchanged files were kept without loading their contents.
    const quint64 reads = FileWrapper::contentsReadCount();
    ASSERT_FALSE(save(*first));
    EXPECT_EQ(FileWrapper::contentsReadCount(), reads);

    auto second = open(package);
    ASSERT_TRUE(second);
    EXPECT_EQ(storedValues(*second), stored);
    EXPECT_EQ(packageSnapshot(package + QStringLiteral("/Files")), filesBefore);
    EXPECT_EQ(packageSnapshot(package)["Notes.txt"], "file:an unknown child of the package");
}

TEST_F(DocumentPackage, AFailedSaveLeavesThePreviousArchiveAndKeepsTheDocumentDirty)
{
    const QString probe = path("Probe.kvtdoc");
    const QStringList probeIds = makeArchive(probe, 3);
    // Combines an added record, a removed one and a new title, so one save has to write, delete
    // and replace. The group goes from three records to two and back to three, which is why the
    // count cannot tell the old state from the new; the title does.
    auto editAndCount = [&](Document &document, const QStringList &ids) {
        auto group = document.allGroups().value(0);
        auto added = std::make_shared<KalventoDocument>();
        added->setName(QStringLiteral("Scan"));
        addRecordFolder(document, added->uniqueID(), added->name(), "scan bytes");
        group->setDocuments({group->documents().value(1), group->documents().value(2), added});
        document.setDeleteIDSArray({ids[0]});
        document.container()->setContainerTitle(QStringLiteral("After the save"));
    };
    auto probeDocument = open(probe);
    editAndCount(*probeDocument, probeIds);
    // Reset after the edit, so that preparing the package and adding the record folder do not
    // count. What remains is the number of file operations of one save.
    FileOperations::resetOperationCount();
    ASSERT_FALSE(save(*probeDocument));
    const int steps = FileOperations::operationCount();

    // Repeats the same save once for each counted operation and lets that operation fail. With
    // five steps, for example, there are five packages, F1 to F5. Each round needs a fresh
    // package, since the round before it has left its own saved and with a record removed.
    for (int failing = 1; failing <= steps; ++failing) {
        SCOPED_TRACE(failing);
        const QString package = path(QStringLiteral("F%1.kvtdoc").arg(failing));
        const QStringList ids = makeArchive(package, 3);
        auto document = open(package);
        ASSERT_TRUE(document);
        QObject windowController;
        document->setDocWindowController(&windowController);
        // Marks the document as edited beforehand. Without this, the dirty check after the failed
        // save would not show that the mark was kept.
        document->updateChangeCount(BaseDocument::ChangeDone);
        editAndCount(*document, ids);

        // Armed right before the save and switched off with 0 right after it, so the reopening and
        // the second save below run without a planned failure.
        FileOperations::failAtOperation(failing);
        const std::optional<DocumentError> error = save(*document);
        FileOperations::failAtOperation(0);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->localizedDescription, localizedString("DOCUMENT_SAVE_ERROR."));
        EXPECT_FALSE(error->localizedFailureReason.isEmpty());
        EXPECT_TRUE(document->isDirty());

        // Whatever is on disk is a whole archive: the old one, or the new one.
        auto reopened = open(package);
        ASSERT_TRUE(reopened);
        const QString title = reopened->container()->containerTitle();
        const int count = reopened->allGroups().value(0)->documentCount();
        // A failure before the new database is in place leaves the title of a fresh archive, and a
        // later one may leave the new title. Both are accepted, but nothing in between.
        EXPECT_TRUE((title == QStringLiteral("After the save") && count == 3) ||
                    (title == localizedString("NEW_CONTAINER_TITLE") && count == 3));
        // Checks that the database and the Files folder agree: a record listed without its folder
        // would mean that old and new state were mixed, or that deleting came too early.
        for (const auto &record : reopened->allDocuments())
            EXPECT_TRUE(QFileInfo::exists(package + QStringLiteral("/Files/") + record->uniqueID()));
        reopened.reset();

        // The same document is saved again, not a new one. A failed save must leave it fit for
        // another try, which then also carries out the deletion still outstanding.
        EXPECT_FALSE(save(*document));
        EXPECT_FALSE(document->isDirty());
        auto after = open(package);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->container()->containerTitle(), QStringLiteral("After the save"));
        EXPECT_FALSE(QFileInfo::exists(package + QStringLiteral("/Files/") + ids[0]));
    }
}

TEST_F(DocumentPackage, ASuccessfulSaveWithAWindowClearsTheEditedMark)
{
    makeArchive(path("W.kvtdoc"));
    auto document = open(path("W.kvtdoc"));
    QObject windowController;
    document->setDocWindowController(&windowController);
    document->updateChangeCount(BaseDocument::ChangeDone);
    // The spies are created after the document was marked as edited, so the single signal counted
    // below comes from the save.
    QSignalSpy edited(document.get(), &Document::documentEditedChanged);
    QSignalSpy layout(document.get(), &Document::layoutTrafficLightsRequested);
    EXPECT_FALSE(save(*document));
    EXPECT_FALSE(document->isDirty());
    ASSERT_EQ(edited.count(), 1);
    EXPECT_FALSE(edited.at(0).at(0).toBool());
    EXPECT_EQ(layout.count(), 0);
    // The layout request must not be sent during the save itself but through the event loop: none
    // is counted before the events are processed and one after.
    QCoreApplication::processEvents();
    EXPECT_EQ(layout.count(), 1);
}

// Crafted or damaged packages are refused whole.
struct CraftCase
{
    const char *name;
    // Receives the path of a good package and spoils it in place.
    std::function<void(const QString &package)> damage;
    const char *reasonKey;
};
void PrintTo(const CraftCase &c, std::ostream *os)
{
    *os << c.name;
}

class CraftedPackages : public ArchiveTest, public ::testing::WithParamInterface<CraftCase>
{};

void replaceCompany(const QString &package, const PlistValue &company)
{
    // Replaces the container data but not companyString, so the seal in the file is still the one
    // made for the former data.
    ArchiveTest::editDatabase(package, [&](PlistDictionary &root) {
        root.insert("companyData", PlistValue(KeyedArchiver::archivedDataWithRootObject(company)));
    });
}

TEST_P(CraftedPackages, AreRefusedWithAClearErrorAndNothingLoaded)
{
    const QString package = path("C.kvtdoc");
    makeArchive(package);
    GetParam().damage(package);
    // Covers the whole test folder, not just the package, because one case moves the database to a
    // place beside it. A refused open must not write a lock or change a file in either place.
    const Snapshot before = packageSnapshot(m_dir.path());
    // Read directly and not through open(), so the document is still at hand after the failure and
    // can be checked for anything half loaded.
    auto document = std::make_unique<CountingDocument>();
    DocumentError error;
    EXPECT_FALSE(document->readFromURL(QUrl::fromLocalFile(package), Document::typeName(), &error));
    EXPECT_EQ(error.domain, QStringLiteral("NSBrannocDomain"));
    EXPECT_EQ(error.code, -57);
    EXPECT_EQ(error.localizedDescription, localizedString("DOCUMENT_OPEN_ERROR."));
    EXPECT_EQ(error.localizedFailureReason, localizedString(QString::fromLatin1(GetParam().reasonKey)));
    EXPECT_FALSE(document->container());
    EXPECT_FALSE(document->preferences());
    EXPECT_FALSE(document->documentFileWrapper());
    EXPECT_FALSE(document->host());
    EXPECT_EQ(document->changeMarks, 0);
    EXPECT_EQ(packageSnapshot(m_dir.path()), before);
}

// An object archived under a model class name with whatever values a crafted file holds.
class CraftedObject : public Archivable
{
public:
    CraftedObject(const QString &className, const PlistDictionary &values) : m_className(className), m_values(values) {}
    // These names go into the archive in place of CraftedObject, so the file claims to hold a
    // model object such as a KalventoContainer.
    QStringList archiveClassChain() const override
    {
        return {m_className, QStringLiteral("KalventoDatabaseObject"), QStringLiteral("NSObject")};
    }
    // Writes the values under their keys without looking at their types. This is how a number can
    // end up where the model expects a text.
    void encodeWithCoder(KeyedArchiver &coder) const override
    {
        for (auto it = m_values.begin(); it != m_values.end(); ++it)
            coder.encodeObject(it.value(), it.key());
    }
    // Has nothing to restore, as these objects are used for writing only.
    void initWithCoder(KeyedUnarchiver &) override {}

private:
    QString m_className;
    PlistDictionary m_values;
};

PlistValue crafted(const char *className, const PlistDictionary &values)
{
    return PlistValue(ArchivablePtr(std::make_shared<CraftedObject>(QString::fromLatin1(className), values)));
}

// A sound object of a known class, used in places where a different class belongs.
PlistValue aGroup()
{
    return PlistValue(std::make_shared<KalventoGroup>());
}

// The reasons fall into two groups. DATABASE_MISSING_ALERT is expected when no ordinary database
// file lies at its place in the package, DATABASE_DAMAGED_ALERT when there is one but its contents
// are unreadable or of the wrong type. A new case belongs to one of the two by that rule.
INSTANTIATE_TEST_SUITE_P(
    Table, CraftedPackages,
    ::testing::Values(
        CraftCase{"noDatabase", [](const QString &p) { QFile::remove(p + "/Kalvento.kvtdb"); },
                  "DATABASE_MISSING_ALERT"},
        CraftCase{"notAPackage",
                  [](const QString &p) {
                      QDir(p).removeRecursively();
                      writeTestFile(p, "plain file");
                  },
                  "DATABASE_MISSING_ALERT"},
        CraftCase{"databaseIsAFolder",
                  [](const QString &p) {
                      QFile::remove(p + "/Kalvento.kvtdb");
                      QDir().mkpath(p + "/Kalvento.kvtdb");
                  },
                  "DATABASE_MISSING_ALERT"},
        CraftCase{"databaseIsALinkOut",
                  [](const QString &p) {
                      // The file behind the link is the intact database, so the refusal rests on
                      // the link alone and not on the contents.
                      QFile::rename(p + "/Kalvento.kvtdb", p + "/../elsewhere.kvtdb");
                      QFile::link(p + "/../elsewhere.kvtdb", p + "/Kalvento.kvtdb");
                  },
                  "DATABASE_MISSING_ALERT"},
        CraftCase{"databaseNotAnArchive", [](const QString &p) { writeTestFile(p + "/Kalvento.kvtdb", "garbage"); },
                  "DATABASE_DAMAGED_ALERT"},
        CraftCase{"databaseTruncated",
                  [](const QString &p) {
                      QFile file(p + "/Kalvento.kvtdb");
                      // ReadWrite does not empty the file on opening, so the resize cuts a real
                      // database in half and leaves its beginning intact.
                      file.open(QIODevice::ReadWrite);
                      file.resize(file.size() / 2);
                  },
                  "DATABASE_DAMAGED_ALERT"},
        CraftCase{"rootNotADictionary",
                  [](const QString &p) {
                      writeTestFile(p + "/Kalvento.kvtdb", KeyedArchiver::archivedDataWithRootObject(PlistValue("x")));
                  },
                  "DATABASE_DAMAGED_ALERT"},
        CraftCase{"companyDataNotData",
                  [](const QString &p) {
                      ArchiveTest::editDatabase(p,
                                                [](PlistDictionary &r) { r.insert("companyData", PlistValue("x")); });
                  },
                  "DATABASE_DAMAGED_ALERT"},
        CraftCase{
            "companyDataMissing",
            [](const QString &p) { ArchiveTest::editDatabase(p, [](PlistDictionary &r) { r.remove("companyData"); }); },
            "DATABASE_DAMAGED_ALERT"},
        CraftCase{"companyDataGarbage",
                  [](const QString &p) {
                      // Starts with the signature of a binary property list, so a look at the
                      // first bytes is not enough to find the damage.
                      ArchiveTest::editDatabase(
                          p, [](PlistDictionary &r) { r.insert("companyData", PlistValue(QByteArray("bplist00xx"))); });
                  },
                  "DATABASE_DAMAGED_ALERT"},
        CraftCase{"containerOfTheWrongClass",
                  [](const QString &p) {
                      replaceCompany(p, PlistValue(PlistDictionary{{"container", aGroup()}}));
                  },
                  "DATABASE_DAMAGED_ALERT"},
        CraftCase{"groupsHoldALogEntry",
                  [](const QString &p) {
                      // A log entry is a proper model class, but it does not belong in "groups".
                      // The class of the elements has to be checked, not just that the value is an
                      // array.
                      replaceCompany(
                          p, PlistValue(PlistDictionary{
                                 {"container", crafted("KalventoContainer",
                                                       {{"groups", PlistValue(PlistArray{PlistValue(
                                                                       std::make_shared<KalventoLogObject>())})}})}}));
                  },
                  "DATABASE_DAMAGED_ALERT"},
        CraftCase{"titleNotText",
                  [](const QString &p) {
                      replaceCompany(
                          p, PlistValue(PlistDictionary{
                                 {"container", crafted("KalventoContainer", {{"containerTitle", PlistValue(5)}})}}));
                  },
                  "DATABASE_DAMAGED_ALERT"},
        CraftCase{
            "documentTagsNotTexts",
            [](const QString &p) {
                // The wrong value sits deep down: container, group, document and then a number
                // inside the tags. The error has to come up through every level and refuse the
                // whole package.
                const PlistValue document =
                    crafted("KalventoDocument", {{"tags", PlistValue(PlistArray{PlistValue(1)})}});
                const PlistValue group = crafted("KalventoGroup", {{"documents", PlistValue(PlistArray{document})}});
                replaceCompany(
                    p, PlistValue(PlistDictionary{
                           {"container", crafted("KalventoContainer", {{"groups", PlistValue(PlistArray{group})}})}}));
            },
            "DATABASE_DAMAGED_ALERT"},
        CraftCase{"preferencesOfTheWrongClass",
                  [](const QString &p) {
                      ArchiveTest::editDatabase(p, [](PlistDictionary &r) { r.insert("preferences", aGroup()); });
                  },
                  "DATABASE_DAMAGED_ALERT"},
        CraftCase{"versionAsText",
                  [](const QString &p) {
                      // The text would read as the accepted version 2.0, yet a version that is not
                      // stored as a number counts as damage.
                      ArchiveTest::editDatabase(p,
                                                [](PlistDictionary &r) { r.insert("db_version", PlistValue("2.0")); });
                  },
                  "DATABASE_DAMAGED_ALERT"},
        CraftCase{"hostNotText",
                  [](const QString &p) {
                      ArchiveTest::editDatabase(p, [](PlistDictionary &r) { r.insert("host", PlistValue(7)); });
                  },
                  "DATABASE_DAMAGED_ALERT"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST_F(DocumentPackage, AnArchiveReachedThroughALinkOpensAndSavesInPlace)
{
    QDir().mkpath(path("share"));
    makeArchive(path("share/Real.kvtdoc"));
    ASSERT_TRUE(QFile::link(path("share/Real.kvtdoc"), path("Link.kvtdoc")));
    auto document = open(path("Link.kvtdoc"));
    ASSERT_TRUE(document);
    document->container()->setContainerTitle(QStringLiteral("Through the link"));
    ASSERT_FALSE(save(*document));
    // Saving must write to the folder behind the link. If it replaced the link's own path, a
    // separate copy would stand there and the archive in "share" would keep its old title.
    EXPECT_TRUE(QFileInfo(path("Link.kvtdoc")).isSymLink());
    auto real = open(path("share/Real.kvtdoc"));
    ASSERT_TRUE(real);
    EXPECT_EQ(real->container()->containerTitle(), QStringLiteral("Through the link"));
}

} // namespace
