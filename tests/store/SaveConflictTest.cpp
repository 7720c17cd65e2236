/*
 * Opens one package in two Document objects within one process and checks what each may still
 * save. A save to the package is refused once the database there is no longer the one the document
 * knows, and the package then stays as it is. save gives an optional error, so a false result
 * means success and a true one a refusal. Saving to another place is still possible, which lets
 * the second program keep its work.
 */
#include "ArchiveTestSupport.h"

#include "localisation/QXLocalizationDictionary.h"

#include <QDir>
#include <QFileInfo>

// Two programs (two Documents here) on one package: whoever saves second must not overwrite
// what the first saved.
namespace {

QByteArray readTestFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sorted, so that comparisons do not depend on the order in the archive.
QStringList documentNames(const Document &document)
{
    QStringList names;
    for (const auto &item : document.allDocuments())
        names.append(item->name());
    names.sort();
    return names;
}

// Gives a new record its folder, its place in the first group and one log object; the document
// must already have a group. The path Files/<id>/<name> has to agree with the folder made here,
// because a test below looks the files up by it.
void addDocument(Document &document, const QString &name)
{
    auto record = std::make_shared<KalventoDocument>();
    record->setName(name);
    record->setPath(QStringLiteral("Files/%1/%2").arg(record->uniqueID(), name));
    ArchiveTest::addRecordFolder(document, record->uniqueID(), name, name.toUtf8());
    auto group = document.allGroups().value(0);
    // This list is a copy, so the addition takes effect only when setDocuments puts it back.
    auto list = group->documents();
    list.append(record);
    group->setDocuments(list);
    document.createLogObjectForDocument(*record, 0);
}

class SaveConflict : public ArchiveTest
{};

TEST_F(SaveConflict, TheSecondSaveIsRefusedAndBothSidesSurvive)
{
    const QString package = path("Shared.kvtdoc");
    makeArchive(package, 1);
    // Both are opened before either one saves, so they start from the same database.
    auto first = open(package);
    auto second = open(package); // same computer and user: no alert
    ASSERT_TRUE(first && second);
    const qsizetype logsBefore = first->container()->logs().size();

    addDocument(*first, QStringLiteral("FromFirst"));
    ASSERT_FALSE(save(*first));
    addDocument(*second, QStringLiteral("FromSecond"));
    const std::optional<DocumentError> refused = save(*second);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->isChangedOnDisk());
    EXPECT_EQ(refused->localizedFailureReason, localizedString("DOCUMENT_CHANGED_ON_DISK_ALERT"));

    // The package holds the first program's work, whole.
    auto reopened = open(package);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(documentNames(*reopened), (QStringList{"FromFirst", "Invoice0"}));
    // The one extra log object came with FromFirst; the refused save added none.
    EXPECT_EQ(reopened->container()->logs().size(), logsBefore + 1);

    // The second program saves under another name and keeps its own.
    const QString other = path("Shared copy.kvtdoc");
    bool saved = false;
    // The flag is checked right after the call, so the callback has to run before saveDocumentAs
    // returns.
    second->saveDocumentAs(QUrl::fromLocalFile(other), [&](const std::optional<DocumentError> &e) { saved = !e; });
    ASSERT_TRUE(saved);
    auto copy = open(other);
    ASSERT_TRUE(copy);
    EXPECT_EQ(documentNames(*copy), (QStringList{"FromSecond", "Invoice0"}));
    for (const auto &item : copy->allDocuments())
        EXPECT_TRUE(QFileInfo::exists(other + QLatin1Char('/') + item->path())) << qPrintable(item->path());
    // From now on it is the copy's own place: saving there again is fine.
    EXPECT_FALSE(save(*second));
    // The first program goes on saving its package.
    EXPECT_FALSE(save(*first));
}

TEST_F(SaveConflict, ADeletedDocumentIsNotBroughtBackBySomeoneElsesSave)
{
    const QString package = path("D.kvtdoc");
    const QStringList ids = makeArchive(package, 2);
    auto first = open(package);
    auto second = open(package);
    ASSERT_TRUE(first && second);
    auto group = first->allGroups().value(0);
    auto list = group->documents();
    // takeFirst removes the record from the local copy, and the temporary pointer keeps it alive
    // for the call.
    first->createLogObjectForDocument(*list.takeFirst(), 1);
    group->setDocuments(list);
    first->setDeleteIDSArray({ids[0]});
    ASSERT_FALSE(save(*first));

    // This edit touches no record, yet saving it must be refused: the second document was opened
    // with both records and would write the deleted one back.
    second->preferences()->setAutoSaveBOOL(!second->preferences()->autoSaveBOOL());
    ASSERT_TRUE(save(*second));
    auto reopened = open(package);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->allDocuments().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(package + QStringLiteral("/Files/") + ids[0]));
}

TEST_F(SaveConflict, AReplacedOrMissingDatabaseRefusesTheSaveButASaveToACopyDoesNot)
{
    const QString package = path("R.kvtdoc");
    makeArchive(package);
    auto document = open(package);
    ASSERT_TRUE(document);
    // These bytes are no database at all, so the refusal must not depend on being able to read the
    // foreign file. It has to leave them untouched.
    const QByteArray theirs = "not the database this window read";
    writeTestFile(package + QStringLiteral("/Kalvento.kvtdb"), theirs);
    ASSERT_TRUE(save(*document));
    EXPECT_EQ(readTestFile(package + QStringLiteral("/Kalvento.kvtdb")), theirs);
    ASSERT_TRUE(QFile::remove(package + QStringLiteral("/Kalvento.kvtdb")));
    ASSERT_TRUE(save(*document));
    EXPECT_FALSE(QFileInfo::exists(package + QStringLiteral("/Kalvento.kvtdb")));

    bool copied = false;
    document->saveToURL(QUrl::fromLocalFile(path("Copy.kvtdoc")), Document::typeName(),
                        BaseDocument::SaveOperation::SaveTo,
                        [&](const std::optional<DocumentError> &error) { copied = !error; });
    EXPECT_TRUE(copied);
    // SaveTo writes a copy and leaves the document at its own package, whereas after
    // saveDocumentAs above the document goes on in the new place.
    EXPECT_EQ(document->fileURL(), QUrl::fromLocalFile(package));
}

TEST_F(SaveConflict, ALockTakenOnOpeningIsOnTheDiskBeforeTheFirstSave)
{
    const QString package = path("L.kvtdoc");
    makeArchive(package);
    auto here = open(package);
    ASSERT_TRUE(here);
    // Taking the lock writes to the disk but must not leave the document marked as edited.
    EXPECT_EQ(here->changeMarks, 0);
    EXPECT_EQ(readDatabase(package)["host"], PlistValue(myLockText()));
    // Nothing of the writer's temporary files is left behind.
    for (const QString &name : QDir(package).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        EXPECT_FALSE(name.startsWith(QLatin1String(".kvtsave"))) << qPrintable(name);

    // A second computer opening it now is asked at once.
    Host::setLocalizedNameOverride(QStringLiteral("Laptop"));
    // The changed host name lets this process act as a second computer. The count is checked right
    // after open, so the handler has to be called while opening.
    int alerts = 0;
    Document::setLockAlertHandler([&](const Document::LockAlert &alert) {
        ++alerts;
        EXPECT_TRUE(alert.informativeText.contains(myLockText()));
        return Document::LockAnswer::TakeOver;
    });
    auto there = open(package);
    ASSERT_TRUE(there);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(readDatabase(package)["host"], PlistValue(QStringLiteral("Laptop (Erika Muster)")));
    // Taking over wrote the database, so the first computer's next save is refused.
    EXPECT_TRUE(save(*here));
    EXPECT_FALSE(save(*there));
}

} // namespace
