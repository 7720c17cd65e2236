/*
 * Builds an archive package through the store's own classes, saves it, and reads it back into a
 * second Document, so the tests work on data that has been through a save and a load. The first
 * Document ends with the constructor; the accessors use the reloaded one, and the edits on disk
 * look up their file through its paths. The free functions read back what an export left behind:
 * folder entries, file bytes, PDF text and whether extended attributes can be stored at all.
 */
#include "export/ExportFixture.h"

#include "export/printing/PdfProbe.h"
#include "platform/ExtendedAttributes.h"
#include "platform/archive/KeyedArchiver.h"
#include "store/Document.h"
#include "store/FileWrapper.h"
#include "store/KalventoContainer.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"
#include "store/Seal.h"
#include "store/StoredFileRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

QByteArray ExportArchive::bytesOf(const File &file)
{
    return file.bytes.isEmpty() ? QByteArray("bytes of ") + file.name.toUtf8() : file.bytes;
}

ExportArchive::ExportArchive(const QList<File> &files, int groupCount)
{
    m_packagePath = m_dir.path() + QStringLiteral("/Archive.kvtdoc");
    Document built;
    built.createInitialData();
    built.checkForFilesWrapper();
    built.container()->setContainerTitle(QStringLiteral("Office Archive"));
    built.container()->setContainerDescription(QStringLiteral("All records of the office"));

    QList<std::shared_ptr<KalventoGroup>> groups;
    QList<QList<std::shared_ptr<KalventoDocument>>> members(groupCount);
    for (int g = 0; g < groupCount; ++g) {
        auto group = std::make_shared<KalventoGroup>();
        group->setGroupTitle(QStringLiteral("Group %1").arg(g + 1));
        group->setGroupDescription(QStringLiteral("Description of group %1").arg(g + 1));
        groups.append(group);
    }
    QList<std::shared_ptr<KalventoDocument>> all;
    for (const File &file : files) {
        const QByteArray bytes = bytesOf(file);
        auto item = std::make_shared<KalventoDocument>();
        const QString id = item->uniqueID();
        item->setName(file.name);
        item->setTitle(file.title.isEmpty() ? file.name : file.title);
        item->setExtension(file.extension);
        item->setSlipNumber(file.slipNumber);
        item->setComment(file.comment);
        item->setTags(file.tags);
        // A fixed day replaces a missing date, so output that shows dates does not change with the
        // day of the run.
        item->setFileDate(file.fileDate.isValid() ? file.fileDate
                                                  : QDateTime(QDate(2024, 3, 12), QTime(10, 0), Qt::UTC));
        item->setFileSize(double(bytes.size()));
        // The record keeps a plain name inside its own folder, whatever the document's name.
        item->setPath(QStringLiteral("Files/%1/record").arg(id));
        item->setIconPath(item->path() + QStringLiteral(".png"));
        // The seal covers the plain bytes together with the archive's string, not the keyed
        // archive around them, so one changed byte in the stored bytes is enough to break it.
        item->setString(*Seal::sealOfData(bytes, built.string()));
        // Indexes the list directly: File::group must be below groupCount, so three groups take 0,
        // 1 and 2.
        members[file.group].append(item);
        all.append(item);

        std::shared_ptr<FileWrapper> folder = FileWrapper::initDirectoryWithFileWrappers();
        // Folder name and file name have to match the path set above, Files/ID/record, because
        // recordPath() finds the file on disk by that path.
        folder->setPreferredFilename(id);
        const PlistValue root = StoredFileRecord::rootObject(bytes, QByteArray(), QByteArray());
        folder->addRegularFileWithContents(KeyedArchiver::archivedDataWithRootObject(root), QStringLiteral("record"));
        built.filesFileWrapper()->addFileWrapper(folder);
    }
    for (int g = 0; g < groupCount; ++g)
        groups[g]->setDocuments(members[g]);
    built.container()->setGroups(groups);
    built.setParents();
    for (const std::shared_ptr<KalventoDocument> &item : all)
        built.createLogObjectForDocument(*item, 0);

    bool saved = false;
    built.saveToURL(QUrl::fromLocalFile(m_packagePath), Document::typeName(), Document::SaveOperation::SaveAs,
                    [&](const std::optional<DocumentError> &error) { saved = !error; });
    // EXPECT, because ASSERT returns from the function and cannot be used in a constructor. The
    // flag starts false, so a callback that never came fails here too.
    EXPECT_TRUE(saved);

    m_document = std::make_unique<Document>();
    DocumentError error;
    EXPECT_TRUE(m_document->readFromURL(QUrl::fromLocalFile(m_packagePath), Document::typeName(), &error));
    m_document->setParents();
    QDir().mkpath(outputFolder());
}

// Defined here, where Document is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
ExportArchive::~ExportArchive() = default;

QString ExportArchive::outputFolder() const
{
    return m_dir.path() + QStringLiteral("/out");
}

QList<std::shared_ptr<KalventoDocument>> ExportArchive::documents() const
{
    return m_document->allDocuments();
}

std::shared_ptr<KalventoDocument> ExportArchive::documentNamed(const QString &name) const
{
    // The first match wins when several documents share a name.
    for (const std::shared_ptr<KalventoDocument> &item : documents())
        if (item->name() == name)
            return item;
    ADD_FAILURE() << "no document " << name.toStdString();
    return nullptr;
}

std::shared_ptr<KalventoGroup> ExportArchive::group(int index) const
{
    return m_document->container()->groups().value(index);
}

QString ExportArchive::recordPath(const QString &name) const
{
    return m_packagePath + QLatin1Char('/') + documentNamed(name)->path();
}

// Finds the place by the default content, so it works only for a File without bytes of its own;
// otherwise the search fails the test. Flipping the lowest bit turns the leading 'b' (0x62) into
// 'c' (0x63) and keeps the length, so the layout of the keyed archive around it stays intact.
void ExportArchive::corrupt(const QString &name) const
{
    const QByteArray bytes = QByteArray("bytes of ") + name.toUtf8();
    QFile file(recordPath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray contents = file.readAll();
    const qsizetype at = contents.indexOf(bytes);
    ASSERT_GE(at, 0);
    contents[at] = char(contents[at] ^ 0x01);
    // readAll() left the position at the end; without the seek the write would append.
    file.seek(0);
    file.write(contents);
}

void ExportArchive::removeRecord(const QString &name) const
{
    ASSERT_TRUE(QDir(QFileInfo(recordPath(name)).absolutePath()).removeRecursively());
}

QString RecordingUserInterface::chooseFolder(const QString &title, const QString &proposed)
{
    return chooseSavePath(title, proposed, {});
}

QString RecordingUserInterface::chooseSavePath(const QString &title, const QString &proposed,
                                               const QStringList &fileTypes)
{
    ++panelsShown;
    panelTitle = title;
    proposedName = proposed;
    allowedFileTypes = fileTypes;
    return answer;
}

bool userExtendedAttributesWork(const QString &folder)
{
    const QString probe = folder + QStringLiteral("/.xattr-probe");
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    const bool works = ExtendedAttributes::setAttribute(probe, "user.kalvento.probe", "1");
    // Removed before returning, so the probe does not show up in a later entriesOf().
    QFile::remove(probe);
    return works;
}

QStringList entriesOf(const QString &folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // Plain case-sensitive order, the same as QStringList::sort() gives the expected lists.
    names.sort();
    return names;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // A missing file and an empty one both give empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString pdfText(const QByteArray &pdf, int page)
{
    const PdfProbe probe(pdf);
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << probe.path() << QStringLiteral("-");
    return PdfProbe::run(QStringLiteral("pdftotext"), arguments).normalized(QString::NormalizationForm_KC);
}
