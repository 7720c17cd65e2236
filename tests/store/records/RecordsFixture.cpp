/*
 * Builds a real package in a temporary directory and opens it again, so tests work on what was
 * read from disk and not on the objects that were built. The constructor fills groups and items in
 * memory, seals the bytes of each item, adds record and thumbnail to the file wrapper, saves, and
 * keeps the result of reopen() in m_opened. The accessors look into m_opened, while the damage
 * helpers edit the files below m_packagePath; of those helpers only alterDatabase() opens the
 * package anew.
 */
#include "store/records/RecordsFixture.h"

#include "platform/archive/KeyedArchiver.h"
#include "store/DatabaseTamper.h"
#include "store/Document.h"
#include "store/FileWrapper.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"
#include "store/Seal.h"
#include "store/StoredFileRecord.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
QByteArray png(const QColor &color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

QByteArray RecordsFixture::thumbnailPng()
{
    // Encoded once, so records and expectations share the same bytes. Red here and blue for the
    // icon let a test tell which image it got.
    static const QByteArray bytes = png(Qt::red);
    return bytes;
}

QByteArray RecordsFixture::iconPng()
{
    static const QByteArray bytes = png(Qt::blue);
    return bytes;
}

void RecordsFixture::writeRecord(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const PlistValue root = StoredFileRecord::rootObject(bytes, thumbnailPng(), iconPng());
    // A failed ASSERT returns from this function only; the calling test is marked as failed but
    // runs on.
    ASSERT_TRUE(KeyedArchiver::archiveRootObjectToFile(root, path));
}

RecordsFixture::RecordsFixture(const QList<File> &files, int groupCount)
{
    m_packagePath = m_dir.path() + QStringLiteral("/Test.kvtdoc");
    Document built;
    built.createInitialData();
    built.checkForFilesWrapper();
    QList<std::shared_ptr<KalventoGroup>> groups;
    QList<QList<std::shared_ptr<KalventoDocument>>> members(groupCount);
    for (int g = 0; g < groupCount; ++g)
        groups.append(std::make_shared<KalventoGroup>());
    for (const File &file : files) {
        auto item = std::make_shared<KalventoDocument>();
        const QString id = item->uniqueID();
        item->setName(file.name);
        item->setTitle(file.name);
        item->setExtension(file.extension);
        item->setTags(file.tags);
        item->setFileSize(double(file.bytes.size()));
        // Relative to the package; recordPath() puts the package path in front. The wrapper folder
        // and file names below must repeat these parts, or the record would not be found after
        // saving.
        item->setPath(QStringLiteral("Files/%1/%2").arg(id, file.name));
        item->setIconPath(item->path() + QStringLiteral(".png"));
        // The seal covers the raw file bytes, not the record that wraps them.
        item->setString(*Seal::sealOfData(file.bytes, built.string()));
        // An index outside the groups lands in the nearest one: with two groups, 5 goes to group 1
        // and -1 to group 0. groupCount must be at least 1, because std::clamp needs an upper
        // bound not below the lower.
        members[std::clamp(file.group, 0, groupCount - 1)].append(item);

        std::shared_ptr<FileWrapper> folder = FileWrapper::initDirectoryWithFileWrappers();
        folder->setPreferredFilename(id);
        const PlistValue root = StoredFileRecord::rootObject(file.bytes, thumbnailPng(), iconPng());
        folder->addRegularFileWithContents(KeyedArchiver::archivedDataWithRootObject(root), file.name);
        folder->addRegularFileWithContents(thumbnailPng(), file.name + QStringLiteral(".png"));
        built.filesFileWrapper()->addFileWrapper(folder);
    }
    for (int g = 0; g < groupCount; ++g)
        groups[g]->setDocuments(members[g]);
    built.container()->setGroups(groups);
    built.setParents();

    // Starts as false, so a callback that has not run by the check below fails the test just as an
    // error does.
    bool saved = false;
    built.saveToURL(QUrl::fromLocalFile(m_packagePath), Document::typeName(), Document::SaveOperation::SaveAs,
                    [&](const std::optional<DocumentError> &error) { saved = !error; });
    EXPECT_TRUE(saved);
    m_opened = reopen();
}

RecordsFixture::~RecordsFixture() = default;

std::unique_ptr<Document> RecordsFixture::reopen(const QString &integrityText) const
{
    auto document = std::make_unique<Document>();
    // Set before reading, so the text is in place when the package is read; an empty text leaves
    // the new document's own string() unchanged.
    if (!integrityText.isEmpty())
        document->setString(integrityText);
    DocumentError error;
    // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void.
    EXPECT_TRUE(document->readFromURL(QUrl::fromLocalFile(m_packagePath), Document::typeName(), &error));
    document->setParents();
    if (document->preferences())
        document->preferences()->setValidationPosssible(true);
    return document;
}

QList<std::shared_ptr<KalventoDocument>> RecordsFixture::documents() const
{
    return m_opened->allDocuments();
}

QString RecordsFixture::recordPath(int index) const
{
    // documentAt() gives a null pointer for an index out of range, so the index must name an
    // existing document.
    return m_packagePath + QLatin1Char('/') + documentAt(index)->path();
}

void RecordsFixture::changeOneByte(int index) const
{
    QFile file(recordPath(index));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray contents = file.readAll();
    // The stored bytes begin with the file's name in every fixture file.
    const qsizetype at = contents.indexOf(documentAt(index)->name().toUtf8());
    ASSERT_GE(at, 0);
    // Flipping the lowest bit turns "I" (0x49) into "H" (0x48). The length stays the same, so
    // rewriting from the start covers the whole file.
    contents[at] = char(contents[at] ^ 0x01);
    file.seek(0);
    file.write(contents);
}

void RecordsFixture::removeRecordDirectory(int index) const
{
    // Takes the whole "Files/<uniqueID>" folder, so the thumbnail goes with the record.
    ASSERT_TRUE(QDir(QFileInfo(recordPath(index)).absolutePath()).removeRecursively());
}

void RecordsFixture::truncateRecord(int index) const
{
    QFile file(recordPath(index));
    ASSERT_TRUE(file.resize(file.size() / 2));
}

void RecordsFixture::alterDatabase()
{
    DatabaseTamper::changeSealedTitle(m_packagePath);
    // The Document opened before is destroyed here, so a reference taken from document() earlier
    // must not be used afterwards.
    m_opened = reopen();
}
