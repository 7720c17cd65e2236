/*
 * Tests the cache that reads stored records in the background and gives list rows their thumbnail
 * and their corrupted mark. Asking for a row that is not yet known starts a load and returns
 * without a result; after waitForLoads the same question gets its answer. Some tests ask through
 * the list model as a repaint would, others call rowImage on the cache itself, which gives null
 * until the load is done.
 */
#include "RecordFixture.h"

#include "app/mainview/DocumentRowImageCache.h"
#include "app/mainview/DocumentsController.h"
#include "app/mainview/ListRoles.h"
#include "app/mainview/StoredRecordRowImage.h"
#include "localisation/QXLocalizationDictionary.h"
#include "support/BlockingFifo.h"

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

namespace {

class RowImageCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        group = archive.addGroup(QStringLiteral("Inbox"));
        intact = ArchiveFixture::addDocument(group, QStringLiteral("intact"));
        archive.storeRecord(*intact, QByteArray("receipt bytes"));
        // Set last, so the row's document already has its path and seal when the list first shows
        // it.
        documents.setGroup(group);
    }

    // What the row shows once its record has been read.
    QVariant shown(int role)
    {
        // The first data call only starts the load and its result is dropped; after the wait, the
        // second one reads what the cache now holds.
        const QModelIndex row = documents.arrangedObjects()->index(0, 0);
        row.data(role);
        documents.rowImages()->waitForLoads();
        return row.data(role);
    }

    RecordFixture archive;
    std::shared_ptr<KalventoGroup> group;
    std::shared_ptr<KalventoDocument> intact;
    // Declared last and so destroyed first, while the archive and the documents it shows still
    // exist.
    DocumentsController documents;
};

TEST_F(RowImageCacheTest, RecordIsReadOnceWhileTheRowIsShown)
{
    QSignalSpy changed(documents.arrangedObjects(), &QAbstractItemModel::dataChanged);
    // A repaint never waits for the record.
    EXPECT_FALSE(documents.arrangedObjects()->index(0, 0).data(ListRoles::Thumbnail).isValid());
    EXPECT_FALSE(shown(ListRoles::IsCorrupted).toBool());
    EXPECT_EQ(shown(ListRoles::Thumbnail).value<QImage>().pixelColor(5, 5), QColor(Qt::darkCyan));
    EXPECT_GE(changed.count(), 1); // the row was redrawn when its image came
    for (int repaint = 0; repaint < 50; ++repaint)
        documents.arrangedObjects()->index(0, 0).data(ListRoles::Thumbnail);
    // One load has to serve both calls of shown and the fifty repaints.
    EXPECT_EQ(documents.rowImages()->completedLoadCount(), 1);
}

TEST_F(RowImageCacheTest, ChangedSealIsTestedAgain)
{
    ASSERT_FALSE(shown(ListRoles::IsCorrupted).toBool());
    // The record on disk stays as it is and only the seal changes. The second load shows that a
    // cached result does not outlive the seal it was tested with.
    intact->setValue(QStringLiteral("string"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    EXPECT_TRUE(shown(ListRoles::IsCorrupted).toBool());
    EXPECT_EQ(documents.rowImages()->completedLoadCount(), 2);
}

TEST_F(RowImageCacheTest, AlteredMissingAndOutsideRecordsShowAsCorrupted)
{
    auto altered = ArchiveFixture::addDocument(group, QStringLiteral("altered"));
    archive.storeRecord(*altered, QByteArray("original"));
    // One byte changed inside the record, seal kept.
    auto tampered = ArchiveFixture::addDocument(group, QStringLiteral("tampered"));
    archive.storeRecord(*tampered, QByteArray("original"));
    // Storing the changed bytes also writes a seal that fits them, so the old one is kept and put
    // back. The new bytes begin with a zero in place of the letter o; the length is the same and
    // cannot give the change away.
    const QString sealOfOriginal = tampered->string();
    archive.storeRecord(*tampered, QByteArray("0riginal"));
    tampered->setString(sealOfOriginal);
    auto missing = ArchiveFixture::addDocument(group, QStringLiteral("missing"));
    missing->setPath(QStringLiteral("Files/NOPE/missing"));
    auto outside = ArchiveFixture::addDocument(group, QStringLiteral("outside"));
    outside->setPath(QStringLiteral("../../etc/passwd"));
    // With a seal taken from an intact document, an empty seal cannot be the reason for the mark;
    // the last check shows that the path itself is refused.
    outside->setString(intact->string());

    DocumentRowImageCache *cache = documents.rowImages();
    for (const auto &item : {altered, tampered, missing, outside})
        cache->rowImage(item.get());
    cache->waitForLoads();
    EXPECT_FALSE(cache->rowImage(altered.get())->corrupted);
    EXPECT_TRUE(cache->rowImage(tampered.get())->corrupted);
    EXPECT_TRUE(cache->rowImage(missing.get())->corrupted);
    EXPECT_TRUE(cache->rowImage(outside.get())->corrupted);
    EXPECT_TRUE(DocumentRowImageCache::requestForDocument(*outside)->resolvedRecordPath().isEmpty());
}

// A crafted package with a FIFO in place of a thumbnail: the row loader must not wait on it,
// or closing the window would wait for the loader for ever.
TEST_F(RowImageCacheTest, AFifoInPlaceOfTheThumbnailDoesNotBlockTheRowLoader)
{
    const QString thumbnail = archive.package + QLatin1Char('/') + intact->iconPath();
    // A FIFO cannot be made under a name that is still taken.
    ASSERT_TRUE(QFile::remove(thumbnail));
    const BlockingFifo fifo(thumbnail);
    ASSERT_TRUE(fifo.isValid());
    {
        // A new controller starts with an empty cache, so the thumbnail really is read again. The
        // record itself is intact: the row is not corrupted and only falls back to the default
        // icon.
        DocumentsController shown;
        shown.setGroup(group);
        const QModelIndex row = shown.arrangedObjects()->index(0, 0);
        row.data(ListRoles::Thumbnail);
        shown.rowImages()->waitForLoads();
        EXPECT_FALSE(row.data(ListRoles::IsCorrupted).toBool());
        EXPECT_EQ(row.data(ListRoles::Thumbnail).value<QImage>(), StoredRecordRowImage::defaultFileIcon());
        // Closing while a load may still be on its way.
        DocumentsController closing;
        closing.setGroup(group);
        closing.arrangedObjects()->index(0, 0).data(ListRoles::Thumbnail);
    }
    // Asked after the block, when both controllers are gone, so a reader held up during closing
    // would be noticed too.
    EXPECT_FALSE(fifo.releasedAReader());
}

TEST_F(RowImageCacheTest, RowsScrolledAwayBeforeTheirTurnAreForgotten)
{
    // A stand-in reader that is slow and counts.
    std::atomic<int> reads{0};
    DocumentRowImageCache *cache = documents.rowImages();
    cache->setLoader([&reads](const RowImageRequest &) {
        QThread::msleep(2);
        ++reads;
        return RowImage{QImage(), false};
    });
    // Keeps the documents alive, since the cache is only given raw pointers.
    QList<std::shared_ptr<KalventoDocument>> many;
    for (int i = 0; i < 2000; ++i) {
        auto item = std::make_shared<KalventoDocument>();
        item->setParent(group.get());
        item->setPath(QStringLiteral("Files/%1/x").arg(i));
        many.append(item);
        cache->rowImage(item.get());
    }
    cache->waitForLoads();
    // Far fewer records read than asked for, and the newest rows are known.
    EXPECT_LT(reads.load(), 2000);
    EXPECT_NE(cache->rowImage(many.last().get()), nullptr);
    // A forgotten row asks again when it is shown again.
    EXPECT_EQ(cache->rowImage(many.first().get()), nullptr);
    cache->waitForLoads();
    EXPECT_NE(cache->rowImage(many.first().get()), nullptr);
}

} // namespace

namespace {
TEST_F(RowImageCacheTest, TheErrorMarkSaysWhatItMeansInItsTooltip)
{
    intact->setComment(QStringLiteral("Kassenbon"));
    EXPECT_EQ(shown(Qt::ToolTipRole).toString(), QStringLiteral("Kassenbon"));
    intact->setValue(QStringLiteral("string"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    // The explanation comes first, then an empty line, then the user's comment.
    EXPECT_EQ(shown(Qt::ToolTipRole).toString(),
              localizedString(QStringLiteral("RECORD_SEAL_BROKEN_TOOLTIP")) + QStringLiteral("\n\nKassenbon"));
    EXPECT_EQ(shown(ListRoles::Comment).toString(), QStringLiteral("Kassenbon")) << "the comment itself is unchanged";
}
} // namespace
