#include "import/folders/FolderImportQueue.h"
#include "import/folders/MonitoredFolderListing.h"
#include "platform/FileNumber.h"
#include "store/Document.h"
#include "store/FileWrapper.h"
#include "store/KalventoDocument.h"
#include "store/KalventoPreferences.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// By raw path: a name that is not UTF-8 would not survive QString.
void writeFile(const QByteArray &path, const QByteArray &bytes)
{
    const int file = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(write(file, bytes.constData(), size_t(bytes.size())), bytes.size());
    close(file);
}

class ListingTest : public ::testing::Test
{
protected:
    QByteArray folder() const { return QFile::encodeName(m_dir.path()); }
    QByteArray path(const QByteArray &name) const { return folder() + '/' + name; }
    QTemporaryDir m_dir;
};

TEST_F(ListingTest, OnlyVisibleRegularFilesInNameOrderWithTheirRawNames)
{
    // A name that is not UTF-8 keeps its bytes.
    const QByteArray latin1Name("Beleg-M\xfcller.txt");
    for (const QByteArray &name : {QByteArray("b.txt"), QByteArray("a.txt"), QByteArray(".hidden"), latin1Name})
        writeFile(path(name), "x");
    QDir().mkpath(QFile::decodeName(path("sub")));
    QDir().mkpath(QFile::decodeName(path("Old.kvtdoc")));
    ASSERT_EQ(mkfifo(path("pipe").constData(), 0600), 0);
    ASSERT_EQ(symlink("missing-target", path("dangling").constData()), 0);

    const QList<QByteArray> paths = MonitoredFolderListing::importFilePathsForFolder(folder(), {});
    EXPECT_EQ(paths, QList<QByteArray>({path(latin1Name), path("a.txt"), path("b.txt")}));
}

TEST_F(ListingTest, FilesWhoseNumberIsKnownAreSkipped)
{
    writeFile(path("old.txt"), "x");
    writeFile(path("new.txt"), "y");
    const QString known = FileNumber::fileNumber(QFile::decodeName(path("old.txt")));
    EXPECT_EQ(MonitoredFolderListing::importFilePathsForFolder(folder(), {known, QStringLiteral("1")}),
              QList<QByteArray>({path("new.txt")}));
}

TEST_F(ListingTest, AMissingOrUnlistableFolderGivesNothing)
{
    EXPECT_TRUE(MonitoredFolderListing::importFilePathsForFolder(path("gone"), {}).isEmpty());
    writeFile(path("file.txt"), "x");
    EXPECT_TRUE(MonitoredFolderListing::importFilePathsForFolder(path("file.txt"), {}).isEmpty());
    EXPECT_TRUE(MonitoredFolderListing::importFilePathsForFolder(QByteArray(), {}).isEmpty());
}

class QueueTest : public ListingTest
{
protected:
    void SetUp() override
    {
        archive.createInitialData();
        archive.checkForFilesWrapper();
    }
    Document archive;
};

TEST_F(QueueTest, StoresInOrderAndReportsWhatCouldNotBeReadWithoutStoringIt)
{
    writeFile(path("one.txt"), "first");
    writeFile(path("two.txt"), "second");
    QDir().mkpath(QFile::decodeName(path("folder")));
    FolderImportQueue queue(&archive, IngestOptions());
    QSignalSpy stored(&queue, &FolderImportQueue::stored);
    QSignalSpy failed(&queue, &FolderImportQueue::failed);
    QSignalSpy finished(&queue, &FolderImportQueue::finished);
    queue.start({path("one.txt"), path("vanished.txt"), path("folder"), path("two.txt")}, nullptr);
    ASSERT_TRUE(finished.wait(20000));

    ASSERT_EQ(stored.count(), 2);
    EXPECT_EQ(stored[0][0].toInt(), 0);
    EXPECT_EQ(stored[1][0].toInt(), 3);
    ASSERT_EQ(failed.count(), 2);
    EXPECT_EQ(failed[0][1].toByteArray(), path("vanished.txt"));
    EXPECT_EQ(failed[1][1].toByteArray(), path("folder"));
    // Only the two stored documents have records in the archive's package.
    EXPECT_EQ(archive.filesFileWrapper()->fileWrappers().size(), 2);
    const auto first = stored[0][1].value<std::shared_ptr<KalventoDocument>>();
    EXPECT_EQ(first->title(), QStringLiteral("one"));
    EXPECT_TRUE(archive.filesFileWrapper()->fileWrapperNamed(first->uniqueID()));
    EXPECT_EQ(first->thread(), archive.thread());
}

TEST_F(QueueTest, ACancelledQueueCommitsNothingMore)
{
    for (int i = 0; i < 20; ++i)
        writeFile(path(QByteArray::number(i) + ".txt"), "x");
    QList<QByteArray> paths;
    for (int i = 0; i < 20; ++i)
        paths << path(QByteArray::number(i) + ".txt");
    auto *queue = new FolderImportQueue(&archive, IngestOptions());
    QSignalSpy stored(queue, &FolderImportQueue::stored);
    queue->start(paths, nullptr);
    queue->cancel();
    QTest::qWait(300);
    EXPECT_EQ(stored.count(), 0);
    EXPECT_TRUE(archive.filesFileWrapper()->fileWrappers().isEmpty());
    delete queue;
}

} // namespace
