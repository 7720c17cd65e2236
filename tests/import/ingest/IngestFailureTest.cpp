/*
 * Feeds the ingest sources that are unreadable, missing, empty, of the wrong kind or too large,
 * and checks both the outcome and what the archive holds afterwards. A file whose bytes cannot be
 * had still yields a document and a record, but without the "data" entry, while a refused one
 * yields no document and leaves the files folder empty. An empty file counts as a normal success.
 * The last test takes the files folder away first and expects the ingest to put one back before it
 * writes the record.
 */
#include "IngestFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// Counts the record folders, one for each stored document. The files wrapper must not be null
// here, so this cannot be called between setFilesFileWrapper(nullptr) and the next ingest.
int filesCount(Document &document)
{
    return int(document.filesFileWrapper()->fileWrappers().size());
}

TEST_F(IngestTest, AnUnreadableFileStillGetsItsDocumentAndTheCallerCanTell)
{
    QString source = m_files.write(QStringLiteral("secret.pdf"), "%PDF-1.4 secret");
    ASSERT_TRUE(QFile::setPermissions(source, QFileDevice::Permissions()));
    if (QFile probe(source); probe.open(QIODevice::ReadOnly)) {
        // Rights that read any file: take a regular file whose reads fail instead.
        ASSERT_TRUE(QFile::remove(source));
        // Opening this target works, but a read from its start fails because address zero is not
        // mapped. isFile() follows the link, so the check below is about the target and skips
        // where there is no /proc.
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), source));
        if (!QFileInfo(source).isFile())
            GTEST_SKIP() << "no unreadable regular file here";
    }

    const IngestResult result = ingest(source);
    ASSERT_EQ(result.outcome, IngestResult::Outcome::StoredWithoutData);
    EXPECT_FALSE(result.reason.isEmpty());
    ASSERT_TRUE(result.document);
    const KalventoDocument &document = *result.document;
    EXPECT_EQ(document.name(), QStringLiteral("secret"));
    // string() holds the seal. It stays empty because there were no bytes to seal.
    EXPECT_EQ(document.string(), QString());
    EXPECT_EQ(document.path(), QStringLiteral("Files/%1/secret").arg(document.uniqueID()));
    const PlistDictionary stored = record(document, QStringLiteral("secret"));
    // The missing key is the mark of a record without data; the preview images are written all the
    // same.
    EXPECT_FALSE(stored.contains(QStringLiteral("data")));
    EXPECT_TRUE(stored.contains(QStringLiteral("quickLook")));
    // An empty seal never matches, so the record shows as corrupted, not as valid.
    EXPECT_FALSE(Seal::dataMatchesSeal(QByteArray(), document.string(), Seal::integrityText()));
}

TEST_F(IngestTest, AVanishedFileGetsADocumentWithTheErrorImagesAndNoFileAttributes)
{
    const IngestResult result = ingest(m_files.path(QStringLiteral("gone.pdf")));
    ASSERT_EQ(result.outcome, IngestResult::Outcome::StoredWithoutData);
    const KalventoDocument &document = *result.document;
    // The file number falls back to the text "0", while size and dates stay nil, so that an
    // unknown size is not taken for a size of zero.
    EXPECT_EQ(document.fileID(), QStringLiteral("0"));
    EXPECT_TRUE(document.storedValue(QStringLiteral("fileSize")).isNil());
    EXPECT_TRUE(document.storedValue(QStringLiteral("modificationDate")).isNil());
    EXPECT_TRUE(document.storedValue(QStringLiteral("creationDate")).isNil());
    const PlistDictionary stored = record(document, QStringLiteral("gone"));
    // FF D8 opens a JPEG, whereas the thumbnail of a readable PDF starts with the PNG signature,
    // so the two cannot be mixed up.
    EXPECT_TRUE(stored.value(QStringLiteral("quickLook")).data().startsWith("\xFF\xD8"));
    EXPECT_TRUE(stored.value(QStringLiteral("fileIcon")).data().startsWith("\xFF\xD8"));
}

TEST_F(IngestTest, AnEmptyFileIsStoredAndSealed)
{
    const IngestResult result = ingest(m_files.write(QStringLiteral("empty.txt"), QByteArray()));
    ASSERT_TRUE(result.isStored());
    const PlistDictionary stored = record(*result.document, QStringLiteral("empty"));
    // The key has to be there: its empty value alone would not tell an empty file from an
    // unreadable one.
    ASSERT_TRUE(stored.contains(QStringLiteral("data")));
    EXPECT_TRUE(Seal::dataMatchesSeal(QByteArray(""), result.document->string(), Seal::integrityText()));
}

// Reading a pipe would block the import for ever; only regular files are taken.
TEST_F(IngestTest, APipeOrAFolderIsRefusedAndNothingIsStored)
{
    const QString pipe = m_files.path(QStringLiteral("pipe.txt"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = m_files.path(QStringLiteral("folder.pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &path : {pipe, folder}) {
        const IngestResult result = ingest(path);
        EXPECT_EQ(result.outcome, IngestResult::Outcome::Refused);
        EXPECT_FALSE(result.document);
    }
    EXPECT_EQ(filesCount(m_document), 0);
    // Changes reach the archive only after some turns of the event loop; without this the dirty
    // check would pass too early.
    drainTurns();
    EXPECT_FALSE(m_document.isDirty());
}

TEST_F(IngestTest, AFileTooLargeToHoldInMemoryIsRefusedWithoutReadingIt)
{
    const QString source = m_files.path(QStringLiteral("huge.pdf"));
    {
        // One byte over the limit is the smallest size that has to be refused. The block closes
        // the file before the ingest looks at it.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sparse: no disk space is used.
        if (!file.resize(KalventoIngest::kMaximumFileSize + 1))
            GTEST_SKIP() << "no sparse files here";
    }
    const IngestResult result = ingest(source);
    EXPECT_EQ(result.outcome, IngestResult::Outcome::Refused);
    EXPECT_FALSE(result.document);
    EXPECT_FALSE(result.reason.isEmpty());
    EXPECT_EQ(filesCount(m_document), 0);
}

TEST_F(IngestTest, AnArchiveWithoutFilesFolderGetsOneBeforeTheRecord)
{
    // The folder is known in two places, the document's own pointer and the package wrapper, and
    // both have to go to get an archive without it.
    m_document.setFilesFileWrapper(nullptr);
    m_document.documentFileWrapper()->removeFileWrapper(
        m_document.documentFileWrapper()->fileWrapperNamed(Document::filesDirectoryName()));
    const IngestResult result = ingest(m_files.write(QStringLiteral("a.txt"), "a"));
    ASSERT_TRUE(result.isStored());
    ASSERT_TRUE(m_document.filesFileWrapper());
    EXPECT_TRUE(recordFolder(*result.document));
}

} // namespace
