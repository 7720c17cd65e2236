/*
 * Damages archives on disk, by making two documents share one record or by cutting files short,
 * then checks what saving and the integrity check make of it. Both tests build an archive with
 * makeArchive, change it through an open document or straight in the file system, and reopen it to
 * see what was really stored. The integrity check runs in two steps: a snapshot is taken from the
 * open document first, and check then works from that snapshot.
 */
#include "ArchiveTestSupport.h"
#include "localisation/QXLocalizationDictionary.h"
#include "store/IntegrityValidation.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

class SharedAndTruncated : public ArchiveTest
{};

// A damaged or crafted archive in which two documents share one uniqueID and record.
TEST_F(SharedAndTruncated, ARecordStillUsedByAnotherDocumentIsNeverDeletedAndIsHashedOnce)
{
    const QString package = path("Shared.kvtdoc");
    const QStringList ids = makeArchive(package, 2);
    {
        auto document = open(package);
        ASSERT_TRUE(document);
        const auto items = document->allDocuments();
        // Once this is saved, both entries carry the same ID, path and string, so two documents
        // name a single record file.
        items[1]->setUniqueID(items[0]->uniqueID());
        items[1]->setPath(items[0]->path());
        items[1]->setString(items[0]->string());
        ASSERT_FALSE(save(*document));
    }
    auto document = open(package);
    ASSERT_TRUE(document);
    auto group = document->allGroups().value(0);
    const auto kept = group->documents().value(1);
    document->createLogObjectForDocument(*group->documents().value(0), 1);
    group->setDocuments({kept});
    // The dropped document is queued for deletion while the kept one still points at the same
    // file, so save must not decide from the dropped entry alone.
    document->setDeleteIDSArray({ids[0]});
    ASSERT_FALSE(save(*document));
    EXPECT_TRUE(QFileInfo::exists(package + QLatin1Char('/') + kept->path())) << "the other document's record stays";

    // Both documents name the shared record when it is damaged, each once.
    auto twice = open(package);
    ASSERT_TRUE(twice);
    auto first = twice->allDocuments().value(0);
    auto copy = std::make_shared<KalventoDocument>();
    copy->setUniqueID(first->uniqueID());
    copy->setPath(first->path());
    copy->setString(first->string());
    auto list = twice->allGroups().value(0)->documents();
    list.append(copy);
    twice->allGroups().value(0)->setDocuments(list);
    // The snapshot is taken before the damage and holds one entry per document, not per file.
    // Because check still fails afterwards, it must look at the record when it runs.
    IntegrityValidation::Snapshot snapshot = IntegrityValidation::snapshot(*twice, twice->clientData());
    ASSERT_EQ(snapshot.records.size(), 2);
    writeTestFile(package + QLatin1Char('/') + first->path(), "damaged"); // no record
    const IntegrityValidation::Outcome outcome = IntegrityValidation::check(snapshot);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.logText.count(first->path()), 2) << qPrintable(outcome.logText);
}

// Another program truncates the database and a record while the archive is open here.
TEST_F(SharedAndTruncated, TruncatingTheOpenDatabaseGivesAMessageNotACrash)
{
    const QString package = path("T.kvtdoc");
    makeArchive(package, 1);
    auto document = open(package);
    ASSERT_TRUE(document);
    const QString database = package + QStringLiteral("/Kalvento.kvtdb");
    const QString record = package + QLatin1Char('/') + document->allDocuments().value(0)->path();
    ASSERT_EQ(::truncate(QFile::encodeName(database).constData(), 8), 0);
    ASSERT_EQ(::truncate(QFile::encodeName(record).constData(), 3), 0);

    // What was read is still here, whole.
    ASSERT_TRUE(document->clientData());
    const IntegrityValidation::Outcome outcome =
        IntegrityValidation::check(IntegrityValidation::snapshot(*document, document->clientData()));
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(outcome.logText.contains(localizedString(QStringLiteral("INTEGRITY_LOG_CORRUPTED_FAIL"))))
        << qPrintable(outcome.logText);
    const std::optional<DocumentError> refused = save(*document);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->isChangedOnDisk());
    // Saved under another name, nothing of what was read is lost.
    bool saved = false;
    // The result is tested right after the call, so the callback has to run before saveDocumentAs
    // returns.
    document->saveDocumentAs(QUrl::fromLocalFile(path("Rescued.kvtdoc")),
                             [&](const std::optional<DocumentError> &error) { saved = !error; });
    EXPECT_TRUE(saved);
    auto rescued = open(path("Rescued.kvtdoc"));
    ASSERT_TRUE(rescued);
    EXPECT_EQ(rescued->allDocuments().size(), 1);
}

} // namespace
