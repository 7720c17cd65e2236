/*
 * Checks which files of a monitored folder are offered for import, and whether a stored document
 * still belongs to the file it was read from. Each test works in a temporary folder of its own,
 * filled through raw byte paths, so names that are not valid UTF-8 can be used. The listing
 * returns full paths, without the files whose number the caller already knows. The last test
 * stores files through the ingest, changes them on disk and asks the sweep whether what was read
 * still holds.
 */
#include "import/KalventoIngest.h"
#include "import/folders/FolderSweep.h"
#include "import/folders/MonitoredFolderListing.h"
#include "platform/FileNumber.h"
#include "store/Document.h"
#include "store/KalventoDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// By raw path: a name that is not UTF-8 would not survive QString.
void writeFile(const QByteArray &path, const QByteArray &bytes)
{
    // O_TRUNC rewrites an existing file in place, so a second call changes the contents but leaves
    // the same file at that path.
    const int file = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    // A short write counts as a failure too. A failed assertion leaves only this helper; the
    // calling test goes on.
    ASSERT_EQ(write(file, bytes.constData(), size_t(bytes.size())), bytes.size());
    close(file);
}

class ListingTest : public ::testing::Test
{
protected:
    QByteArray folder() const { return QFile::encodeName(m_dir.path()); }
    // Joined as bytes, so a name such as "Beleg-M\xfcller.txt" reaches the system calls unchanged.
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
    // A pipe has to be left out by its type: with no writer, opening it for reading would block.
    ASSERT_EQ(mkfifo(path("pipe").constData(), 0600), 0);
    // The target does not exist, so the link leads to no regular file.
    ASSERT_EQ(symlink("missing-target", path("dangling").constData()), 0);

    const QList<QByteArray> paths = MonitoredFolderListing::importFilePathsForFolder(folder(), {});
    // The order is that of the bytes: "B" (0x42) comes before "a" (0x61), so the capitalised name
    // is first.
    EXPECT_EQ(paths, QList<QByteArray>({path(latin1Name), path("a.txt"), path("b.txt")}));
}

TEST_F(ListingTest, FilesWhoseNumberIsKnownAreSkipped)
{
    writeFile(path("old.txt"), "x");
    writeFile(path("new.txt"), "y");
    // The number is taken from the file itself while it exists; the listing must arrive at the
    // same one to skip it.
    const QString known = FileNumber::fileNumber(QFile::decodeName(path("old.txt")));
    EXPECT_EQ(MonitoredFolderListing::importFilePathsForFolder(folder(), {known, QStringLiteral("1")}),
              QList<QByteArray>({path("new.txt")}));
}

TEST_F(ListingTest, AMissingOrUnlistableFolderGivesNothing)
{
    // A path that does not exist, one that is a regular file and an empty one: each gives an empty
    // list and no error.
    EXPECT_TRUE(MonitoredFolderListing::importFilePathsForFolder(path("gone"), {}).isEmpty());
    writeFile(path("file.txt"), "x");
    EXPECT_TRUE(MonitoredFolderListing::importFilePathsForFolder(path("file.txt"), {}).isEmpty());
    EXPECT_TRUE(MonitoredFolderListing::importFilePathsForFolder(QByteArray(), {}).isEmpty());
}

// A file that changes between the ingest's look at it and the sweep's commit is not kept.
TEST_F(ListingTest, AFileChangedSinceItWasReadIsNoLongerTheDocumentsFile)
{
    Document archive;
    archive.createInitialData();
    archive.checkForFilesWrapper();
    const KalventoIngest ingest(&archive);
    const struct
    {
        // Names the case in messages and its file on disk, so no case sees the file of another.
        const char *name;
        std::function<void(const QByteArray &)> change;
        bool unchanged;
    } cases[] = {
        {"untouched", [](const QByteArray &) {}, true},
        {"appended", [](const QByteArray &file) { writeFile(file, "first line and more"); }, false},
        {"replaced by a new file",
         [](const QByteArray &file) {
             // The new file has the same bytes and length and takes the old path by rename, so
             // comparing contents or size would not notice it.
             writeFile(file + ".new", "first line");
             ASSERT_EQ(rename((file + ".new").constData(), file.constData()), 0);
         },
         false},
        {"touched",
         [](const QByteArray &file) {
             // Contents and file stay the same and only the times are set back; this alone has to
             // count as a change.
             const utimbuf times{1000000000, 1000000000};
             ASSERT_EQ(utime(file.constData(), &times), 0);
         },
         false},
    };
    for (const auto &item : cases) {
        const QByteArray file = path(QByteArray(item.name) + ".txt");
        writeFile(file, "first line");
        const IngestResult result = ingest.kalventoForURL(QUrl::fromLocalFile(QFile::decodeName(file)), nullptr);
        // Must come before the check below, which dereferences result.document.
        ASSERT_TRUE(result.isStored()) << item.name;
        item.change(file);
        EXPECT_EQ(FolderSweep::isUnchangedSinceRead(*result.document, QFile::decodeName(file)), item.unchanged)
            << item.name;
    }
}

} // namespace
