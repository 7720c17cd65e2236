/*
 * Checks what an ingest takes over from the file's metadata and from the archive's preferences:
 * dates, tags, comment, locking and text recognition. The preferences are set on the fixture's
 * document before the ingest starts, and the resulting document is compared with them. Not
 * everything is ready when the ingest returns: the comment and the archive's dirty mark need turns
 * of the event loop. Tests that need extended attributes skip where the file system has none.
 */
#include "IngestFixture.h"

#include "platform/ExtendedAttributes.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

// Long before the file is really created, so the creation and modification rules cannot give the
// same date by chance. Whole seconds survive file systems with coarse time stamps.
const QDateTime kOldModification(QDate(2019, 3, 4), QTime(10, 20, 30), Qt::UTC);

// 0 creation, 1 modification, anything else the date added (the test clock's now).
class IngestDates : public IngestTest, public ::testing::WithParamInterface<int>
{};

TEST_P(IngestDates, FileDateFollowsTheDateRule)
{
    const QString source = m_files.write(QStringLiteral("receipt.txt"), "12,50 EUR\n");
    {
        // QFile sets times only on an open file, and the block closes it before the ingest reads
        // them.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(kOldModification, QFileDevice::FileModificationTime));
    }
    preferences().setFolderImportDateUsageKind(GetParam());
    // Not every file system records a birth time; the metadata change time stands in for it. It is
    // read after setFileTime(), which moves the change time itself.
    const QDateTime creation = QFileInfo(source).birthTime().isValid() ? QFileInfo(source).birthTime()
                                                                       : QFileInfo(source).metadataChangeTime();

    const IngestResult result = ingest(source);
    ASSERT_TRUE(result.isStored());
    const KalventoDocument &document = *result.document;
    EXPECT_EQ(document.modificationDate(), kOldModification);
    EXPECT_EQ(document.creationDate(), creation.toUTC());
    EXPECT_EQ(document.dateAdded(), m_clock.currentDateTimeUtc());
    switch (GetParam()) {
    case 0:
        EXPECT_EQ(document.fileDate(), document.creationDate());
        // Guards against a creation date that was silently filled from the modification time.
        EXPECT_NE(document.fileDate(), kOldModification);
        break;
    case 1:
        EXPECT_EQ(document.fileDate(), kOldModification);
        break;
    // Both 2 and 9 end here: 9 is no kind of its own and shows that an unknown number falls back
    // to the date added.
    default:
        EXPECT_EQ(document.fileDate(), document.dateAdded());
        EXPECT_NE(document.fileDate(), document.creationDate());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, IngestDates, ::testing::Values(0, 1, 2, 9));

struct TagCase
{
    const char *label;
    bool readFinderTags;
    QStringList fileTags;
    QStringList expected;
};
// GoogleTest finds this by argument type and prints the label for a failed case instead of the raw
// bytes of the struct.
void PrintTo(const TagCase &c, std::ostream *os)
{
    *os << c.label;
}

class IngestTags : public IngestTest, public ::testing::WithParamInterface<TagCase>
{};

TEST_P(IngestTags, FinderTagsAreReadOnlyWhenTheSettingsSaySo)
{
    const TagCase &c = GetParam();
    const QString source = m_files.write(QStringLiteral("tagged.txt"), "x");
    // The probe writes a different attribute, so a missing feature skips the test while a failure
    // of setFinderTags() itself still counts as a failure.
    if (!ExtendedAttributes::setAttribute(source, ExtendedAttributes::commentAttribute, "probe"))
        GTEST_SKIP() << "extended attributes are not supported here";
    ASSERT_TRUE(ExtendedAttributes::setFinderTags(source, c.fileTags));
    preferences().setReadFinderTags(c.readFinderTags);

    const IngestResult result = ingest(source);
    ASSERT_TRUE(result.isStored());
    EXPECT_EQ(result.document->tags(), c.expected);
}

// "NotRead" has the same tags on the file as "Read" but expects none, so only the setting can make
// the difference.
INSTANTIATE_TEST_SUITE_P(Cases, IngestTags,
                         ::testing::Values(TagCase{"Read", true, {"Steuer 2024", "red"}, {"Steuer 2024", "red"}},
                                           TagCase{"NotRead", false, {"Steuer 2024", "red"}, {}},
                                           TagCase{"NoTags", true, {}, {}}));

TEST_F(IngestTest, TheFinderCommentArrivesAtTheNextTurnOfTheMainLoop)
{
    const QString source = m_files.write(QStringLiteral("commented.txt"), "x");
    if (!ExtendedAttributes::setFinderComment(source, QStringLiteral("Belegt durch Kontoauszug 3")))
        GTEST_SKIP() << "extended attributes are not supported here";
    const IngestResult result = ingest(source);
    ASSERT_TRUE(result.isStored());
    // Still empty on return, because the comment is fetched in a later turn. One single turn must
    // be enough to bring it.
    EXPECT_EQ(result.document->comment(), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(result.document->comment(), QStringLiteral("Belegt durch Kontoauszug 3"));
}

TEST_F(IngestTest, AFileWithoutCommentKeepsTheEmptyComment)
{
    const IngestResult result = ingest(m_files.write(QStringLiteral("plain.txt"), "x"));
    ASSERT_TRUE(result.isStored());
    // Without these turns the check would pass even if a wrong comment were on its way.
    drainTurns();
    EXPECT_EQ(result.document->comment(), QString());
}

class IngestLock : public IngestTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(IngestLock, AutoLockLocksTheDocumentAndMarksTheArchiveThroughTheClimb)
{
    const bool autoLock = GetParam();
    preferences().setAutoLockDocuments(autoLock);
    // Connected before the ingest so that no signal of the climb is missed.
    QSignalSpy edited(&m_document, &Document::documentEditedChanged);

    const IngestResult result = ingest(m_files.write(QStringLiteral("lock.txt"), "x"));
    ASSERT_TRUE(result.isStored());
    EXPECT_EQ(result.document->isLocked(), autoLock);
    EXPECT_FALSE(m_document.isDirty()); // the climb takes a turn per owner
    drainTurns();
    EXPECT_EQ(m_document.isDirty(), autoLock);
    // One signal for the whole climb, not one per owner. With auto-lock off, storing a file alone
    // does not mark the archive.
    EXPECT_EQ(edited.count(), autoLock ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, IngestLock, ::testing::Bool());

TEST_F(IngestTest, RecognitionSettingsComeFromTheArchive)
{
    preferences().setOcrLanguageKind(2);
    preferences().setOcrPrioritiseAccuracy(false);
    // Built after the preferences are set; the options can be looked at without ingesting any
    // file.
    KalventoIngest ingest(&m_document);
    EXPECT_EQ(ingest.fileIngest().options().recognition.languageKind, 2);
    EXPECT_FALSE(ingest.fileIngest().options().recognition.prioritiseAccuracy);
}

} // namespace
