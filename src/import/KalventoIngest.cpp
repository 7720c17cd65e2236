#include "import/KalventoIngest.h"

#include "import/preview/FileType.h"
#include "platform/Dispatch.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FileNumber.h"
#include "platform/archive/KeyedArchiver.h"
#include "store/Document.h"
#include "store/FileWrapper.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"
#include "store/KalventoPreferences.h"
#include "store/PackagePath.h"
#include "store/PackageWriter.h"
#include "store/Seal.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace {

const QString kPngExtension = QStringLiteral("png");

enum class ReadStatus { Read, Unreadable, TooLarge };

// Reads the whole file into one buffer, sized from the file and grown only if the file grows
// while we read; unbuffered, so the bytes are copied from the kernel once.
ReadStatus readWholeFile(const QString &path, QByteArray *bytes, QString *reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        *reason = file.errorString();
        return ReadStatus::Unreadable;
    }
    const qint64 size = file.size();
    if (size > KalventoIngest::kMaximumFileSize)
        return ReadStatus::TooLarge;
    QByteArray buffer(qsizetype(size), Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (done == buffer.size()) {
            char next = 0;
            const qint64 more = file.read(&next, 1);
            if (more == 0)
                break;
            if (more < 0) {
                *reason = file.errorString();
                return ReadStatus::Unreadable;
            }
            if (done >= KalventoIngest::kMaximumFileSize)
                return ReadStatus::TooLarge;
            buffer.resize(qsizetype(std::min(KalventoIngest::kMaximumFileSize, done * 2 + 65536)));
            buffer[qsizetype(done++)] = next;
            continue;
        }
        const qint64 got = file.read(buffer.data() + done, buffer.size() - done);
        if (got < 0) {
            *reason = file.errorString();
            return ReadStatus::Unreadable;
        }
        if (got == 0)
            break;
        done += got;
    }
    buffer.truncate(qsizetype(done));
    *bytes = std::move(buffer);
    return ReadStatus::Read;
}

QString tooLargeReason()
{
    return QStringLiteral("larger than %1 bytes").arg(KalventoIngest::kMaximumFileSize);
}

// The file's creation date. Not every Linux file system keeps one; then the time of the last
// change of its metadata is the nearest the system knows.
QDateTime creationDateOf(const QFileInfo &info)
{
    const QDateTime birth = info.birthTime();
    return birth.isValid() ? birth.toUTC() : info.metadataChangeTime().toUTC();
}

void shortenToFit(int bytes, QString *name)
{
    // Cut whole characters from the end until `name` plus ".png" fits.
    while (!name->isEmpty() && name->toUtf8().size() + 4 > bytes) {
        name->chop(1);
        if (!name->isEmpty() && name->back().isHighSurrogate())
            name->chop(1);
    }
}

} // namespace

KalventoIngest::KalventoIngest(Document *document, const ConverterOptions &converters)
    : KalventoIngest(document, optionsForPreferences(document ? document->preferences().get() : nullptr, converters))
{}

KalventoIngest::KalventoIngest(Document *document, const IngestOptions &options)
    : m_document(document), m_fileIngest(options)
{}

IngestOptions KalventoIngest::optionsForPreferences(const KalventoPreferences *preferences,
                                                    const ConverterOptions &converters)
{
    IngestOptions options;
    options.converters = converters;
    if (preferences) {
        options.recognition.languageKind = preferences->ocrLanguageKind();
        options.recognition.prioritiseAccuracy = preferences->ocrPrioritiseAccuracy();
    }
    return options;
}

KalventoIngest::NameParts KalventoIngest::splitFileName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == fileName.size() - 1)
        return {fileName, QString()};
    return {fileName.left(dot), fileName.mid(dot + 1)};
}

QString KalventoIngest::recordFileName(const QString &name)
{
    const auto fits = [](const QString &candidate) { return candidate.toUtf8().size() + 4 <= kMaximumFileNameBytes; };
    if (PackagePath::isPlainFileName(name) && !PackageWriter::isTemporaryName(name) && fits(name))
        return name;
    QString safe = name;
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    safe.replace(QChar(0), QLatin1Char('_'));
    if (PackageWriter::isTemporaryName(safe))
        safe.prepend(QLatin1Char('_'));
    shortenToFit(kMaximumFileNameBytes, &safe);
    if (!PackagePath::isPlainFileName(safe))
        safe = QStringLiteral("record");
    return safe;
}

IngestResult KalventoIngest::kalventoForURL(const QUrl &url, KalventoGroup *currentGroup) const
{
    IngestResult result;
    if (!m_document || !url.isLocalFile()) {
        result.reason = QStringLiteral("no archive or no local file");
        return result;
    }
    const QString filePath = url.toLocalFile();
    const QFileInfo info(filePath);
    // Only regular files are ingested: reading a pipe or a device could block for ever.
    if (info.exists() && !info.isFile()) {
        result.reason = QStringLiteral("not a regular file");
        return result;
    }
    if (info.exists() && info.size() > kMaximumFileSize) {
        result.reason = tooLargeReason();
        return result;
    }
    m_document->checkForFilesWrapper();

    std::shared_ptr<KalventoPreferences> preferences = m_document->preferences();
    if (!preferences)
        preferences = std::make_shared<KalventoPreferences>();

    auto document = std::make_shared<KalventoDocument>();
    document->setParent(currentGroup);
    if (preferences->autoLockDocuments())
        document->setValue(QStringLiteral("isLocked"), true);

    const NameParts parts = splitFileName(info.fileName());
    document->setName(parts.name);
    document->setTitle(parts.name);
    document->setExtension(parts.extension);

    const QString kind = FileType::description(filePath);
    if (!kind.isEmpty())
        document->setFileKind(kind);

    if (info.exists()) {
        // The file system's size number, as the platform's size attribute is an integer.
        document->setStoredValue(QStringLiteral("fileSize"), PlistValue(qint64(info.size())));
        document->setModificationDate(info.lastModified().toUTC());
        document->setCreationDate(creationDateOf(info));
    } else {
        document->setStoredValue(QStringLiteral("fileSize"), PlistValue());
        document->setStoredValue(QStringLiteral("modificationDate"), PlistValue());
        document->setStoredValue(QStringLiteral("creationDate"), PlistValue());
    }
    const QString fileNumber = FileNumber::fileNumber(filePath);
    document->setFileID(fileNumber.isEmpty() ? QStringLiteral("0") : fileNumber);

    switch (preferences->folderImportDateUsageKind()) {
    case 0:
        document->setStoredValue(QStringLiteral("fileDate"), document->storedValue(QStringLiteral("creationDate")));
        break;
    case 1:
        document->setStoredValue(QStringLiteral("fileDate"), document->storedValue(QStringLiteral("modificationDate")));
        break;
    default:
        document->setFileDate(document->dateAdded());
        break;
    }

    if (preferences->readFinderTags()) {
        const QStringList finderTags = ExtendedAttributes::finderTags(filePath);
        if (!finderTags.isEmpty())
            document->setTags(document->tags() + finderTags);
    }

    // The comment follows once the caller's work on the main thread is done.
    const std::weak_ptr<KalventoDocument> later = document;
    dispatchAsyncMain([later, filePath] {
        const std::shared_ptr<KalventoDocument> target = later.lock();
        if (!target)
            return;
        const QString comment = ExtendedAttributes::finderComment(filePath);
        if (!comment.isEmpty())
            target->setComment(comment);
    });

    document->setContentString(m_fileIngest.contenStringFromURL(url, parts.extension));

    // Records live in their own uniqueID folder, so no name can collide there.
    QByteArray bytes;
    QString reason;
    const ReadStatus read = readWholeFile(filePath, &bytes, &reason);
    if (read == ReadStatus::TooLarge) {
        result.reason = tooLargeReason();
        return result;
    }
    if (read == ReadStatus::Read)
        document->setString(Seal::sealOfData(bytes, m_document->string()).value_or(QString()));

    const QByteArray quickLook = m_fileIngest.quickLookFromURL(url);
    const QByteArray fileIcon = m_fileIngest.fileIconFromURL(url);
    PlistDictionary record;
    if (read == ReadStatus::Read)
        record.insert(QStringLiteral("data"), PlistValue(bytes));
    if (!quickLook.isEmpty())
        record.insert(QStringLiteral("quickLook"), PlistValue(quickLook));
    if (!fileIcon.isEmpty())
        record.insert(QStringLiteral("fileIcon"), PlistValue(fileIcon));
    const QByteArray archived = KeyedArchiver::archivedDataWithRootObject(PlistValue(record, false));
    record.clear();
    bytes = QByteArray();
    if (archived.isEmpty()) {
        result.reason = QStringLiteral("the record could not be archived");
        return result;
    }

    const QString recordName = recordFileName(parts.name);
    const QString pngName = recordName + QLatin1Char('.') + kPngExtension;
    auto folder = FileWrapper::initDirectoryWithFileWrappers();
    folder->setPreferredFilename(document->uniqueID());
    if (folder->addRegularFileWithContents(archived, recordName) != recordName ||
        folder->addRegularFileWithContents(quickLook, pngName) != pngName ||
        m_document->filesFileWrapper()->addFileWrapper(folder) != document->uniqueID()) {
        result.reason = QStringLiteral("the record could not be added to the package");
        return result;
    }

    const QString path =
        Document::filesDirectoryName() + QLatin1Char('/') + document->uniqueID() + QLatin1Char('/') + recordName;
    document->setPath(path);
    document->setIconPath(path + QLatin1Char('.') + kPngExtension);

    result.document = document;
    if (read == ReadStatus::Read) {
        result.outcome = IngestResult::Outcome::Stored;
    } else {
        result.outcome = IngestResult::Outcome::StoredWithoutData;
        result.reason = reason;
    }
    return result;
}
