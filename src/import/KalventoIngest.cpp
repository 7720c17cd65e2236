/*
 * Turns one file into a KalventoDocument with its record in the archive's package. Worker threads
 * may run prepareForPath(), which gathers everything in a PreparedIngest using only the path, the
 * IngestContext and the FileIngest; the main thread then passes that value to commitPrepared(),
 * which alone changes the archive. context() has to be called on the main thread beforehand,
 * because it reads the archive's settings for the worker. Failures travel as a status and a reason
 * in the returned values, and a file whose bytes cannot be read still gets a document, without
 * data or seal.
 */
#include "import/KalventoIngest.h"

#include "import/SourcePath.h"
#include "import/extract/ExternalConverter.h"
#include "import/preview/FileType.h"
#include "platform/Dispatch.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FileNumber.h"
#include "platform/RegularFile.h"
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

// Its length is built into the `+ 4` of shortenToFit() and recordFileName(), a dot and three
// letters, so these change together.
const QString kPngExtension = QStringLiteral("png");

enum class ReadStatus { Read, Unreadable, TooLarge };

// Reads the whole file into one buffer, sized from the file and grown only if the file grows
// while we read; unbuffered, so the bytes are copied from the kernel once. Through the path's
// own bytes, and only a regular file, checked on the opened file.
ReadStatus readWholeFile(const QByteArray &rawPath, QByteArray *bytes, QString *reason)
{
    // `bytes` is written only on Read, and a TooLarge result brings no reason: the caller supplies
    // tooLargeReason().
    QFile file;
    if (!RegularFile::openRaw(file, rawPath, reason, QIODevice::Unbuffered))
        return ReadStatus::Unreadable;
    const qint64 size = file.size();
    if (size > KalventoIngest::kMaximumFileSize)
        return ReadStatus::TooLarge;
    // The bytes start out uninitialised; the truncate at the end cuts off whatever was never
    // filled.
    QByteArray buffer(qsizetype(size), Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        // A full buffer may mean the end or a file that has grown, and a read of one byte tells
        // which without allocating more. A file that reports size 0 comes here at once, so content
        // it still delivers is read too.
        if (done == buffer.size()) {
            char next = 0;
            const qint64 more = file.read(&next, 1);
            if (more == 0)
                break;
            if (more < 0) {
                *reason = file.errorString();
                return ReadStatus::Unreadable;
            }
            // Exactly kMaximumFileSize bytes are accepted; the probe byte just read would be one
            // too many.
            if (done >= KalventoIngest::kMaximumFileSize)
                return ReadStatus::TooLarge;
            // For a file sized 100 that grew, `done` is 100, the buffer becomes 100 * 2 + 65536 =
            // 65736 bytes, and the probed byte goes to index 100. Because `done` is below the
            // maximum here, the new size is larger than `done` even when capped.
            buffer.resize(qsizetype(std::min(KalventoIngest::kMaximumFileSize, done * 2 + 65536)));
            buffer[qsizetype(done++)] = next;
            continue;
        }
        const qint64 got = file.read(buffer.data() + done, buffer.size() - done);
        if (got < 0) {
            *reason = file.errorString();
            return ReadStatus::Unreadable;
        }
        // The file became shorter after its size was taken; what was read up to here counts as its
        // content.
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
        // QString counts UTF-16 units, so a character outside the basic plane takes two. Once its
        // low half is cut, the high half left at the end must go as well, or the name would end in
        // half a character.
        name->chop(1);
        if (!name->isEmpty() && name->back().isHighSurrogate())
            name->chop(1);
    }
}

} // namespace

// Without a document or preferences the recognition settings keep their defaults. The values are
// copied during this call, so a later change of the preferences does not reach this ingest.
KalventoIngest::KalventoIngest(Document *document, const ConverterOptions &converters)
    : KalventoIngest(document, optionsForPreferences(document ? document->preferences().get() : nullptr, converters))
{}

// The document is not owned, and the pointer is not cleared when it is destroyed. The caller makes
// sure it still exists before context() or commitPrepared(), as ImportQueue does through its
// QPointer.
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
    // No dot gives -1 and a leading dot gives 0; both leave the whole name without an extension.
    // So does a final dot: "notes." stays "notes.", since splitting would lose the dot.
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
    // The order matters: the prefix against temporary names is added before shortening, so that
    // its byte is counted too. A name of 300 ASCII letters is cut to 251, which leaves room for
    // ".png" within 255 bytes. What is still no plain file name after all this becomes "record".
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

// Runs both steps on the calling thread, which therefore has to be the main thread, and passes no
// cancel flag. Unlike ImportQueue, which commits only Ready results, it also commits Unreadable
// ones, so StoredWithoutData can come out of it.
IngestResult KalventoIngest::kalventoForURL(const QUrl &url, KalventoGroup *currentGroup) const
{
    if (!m_document || !url.isLocalFile()) {
        IngestResult result;
        result.reason = QStringLiteral("no archive or no local file");
        return result;
    }
    return commitPrepared(prepareForPath(QFile::encodeName(url.toLocalFile()), context()), currentGroup);
}

IngestContext KalventoIngest::context() const
{
    IngestContext context;
    if (!m_document)
        return context;
    context.integrityText = m_document->string();
    const std::shared_ptr<KalventoPreferences> preferences = m_document->preferences();
    // An archive without preferences follows the defaults of a fresh KalventoPreferences, the same
    // fallback that commitPrepared() uses.
    context.readFinderTags = preferences ? preferences->readFinderTags() : KalventoPreferences().readFinderTags();
    return context;
}

PreparedIngest KalventoIngest::prepareForPath(const QByteArray &rawPath, const IngestContext &context,
                                              const std::atomic<bool> *cancel) const
{
    // The flag is polled between the slow steps. It may also be set after the last poll, in which
    // case a Ready result still comes back, so the caller checks its own flag before committing.
    const auto cancelled = [cancel] { return cancel && cancel->load(); };
    const ExternalConverter::CancelScope converters(cancel);
    // Moves the value out of `prepared`, so each use must return at once.
    const auto refuse = [](PreparedIngest &prepared, const QString &reason) {
        prepared.status = PreparedIngest::Status::Refused;
        prepared.reason = reason;
        prepared.archivedRecord = QByteArray();
        return std::move(prepared);
    };
    const QString cancelledReason = QStringLiteral("cancelled");

    PreparedIngest prepared;
    prepared.rawPath = rawPath;
    // Everything below reads through this path; the bytes themselves through the raw path.
    const SourcePath source(rawPath);
    prepared.filePath = source.path();
    const QString &filePath = prepared.filePath;
    // SourcePath gives an empty path for an empty raw path or one with a zero byte in it.
    if (filePath.isEmpty())
        return refuse(prepared, QStringLiteral("no local file"));
    const QFileInfo info(filePath);
    // Only regular files are ingested: reading a pipe or a device could block for ever.
    if (info.exists() && !info.isFile())
        return refuse(prepared, QStringLiteral("not a regular file"));
    // Turns large files away before the costly text extraction. readWholeFile() checks again, as
    // the file can grow in between. A missing file passes both checks here and ends as Unreadable,
    // not Refused.
    if (info.exists() && info.size() > kMaximumFileSize)
        return refuse(prepared, tooLargeReason());

    const NameParts parts = splitFileName(info.fileName());
    prepared.name = parts.name;
    prepared.extension = parts.extension;
    prepared.fileKind = FileType::description(filePath);
    if (info.exists()) {
        // A present size also tells commitPrepared() that both dates were taken.
        prepared.fileSize = qint64(info.size());
        prepared.modificationDate = info.lastModified().toUTC();
        prepared.creationDate = creationDateOf(info);
    }
    prepared.fileID = FileNumber::fileNumber(filePath);
    if (prepared.fileID.isEmpty())
        prepared.fileID = QStringLiteral("0");
    if (context.readFinderTags)
        prepared.finderTags = ExtendedAttributes::finderTags(filePath);
    prepared.finderComment = ExtendedAttributes::finderComment(filePath);
    if (cancelled())
        return refuse(prepared, cancelledReason);

    // Text extraction comes before the read, so the buffer with the whole file does not yet exist
    // while the extractors work.
    const QUrl url = QUrl::fromLocalFile(filePath);
    prepared.contentString = m_fileIngest.contenStringFromURL(url, parts.extension);
    if (cancelled())
        return refuse(prepared, cancelledReason);

    QByteArray bytes;
    QString reason;
    const ReadStatus read = readWholeFile(rawPath, &bytes, &reason);
    if (read == ReadStatus::TooLarge)
        return refuse(prepared, tooLargeReason());
    if (read == ReadStatus::Read) {
        prepared.status = PreparedIngest::Status::Ready;
        prepared.seal = Seal::sealOfData(bytes, context.integrityText).value_or(QString());
    } else {
        prepared.status = PreparedIngest::Status::Unreadable;
        prepared.reason = reason;
    }
    if (cancelled())
        return refuse(prepared, cancelledReason);

    prepared.quickLook = m_fileIngest.quickLookFromURL(url);
    const QByteArray fileIcon = m_fileIngest.fileIconFromURL(url);
    PlistDictionary record;
    // Decided by the read status, not by the size: an empty file gets an empty "data" entry, while
    // an unreadable one gets none.
    if (read == ReadStatus::Read)
        record.insert(QStringLiteral("data"), PlistValue(bytes));
    if (!prepared.quickLook.isEmpty())
        record.insert(QStringLiteral("quickLook"), PlistValue(prepared.quickLook));
    if (!fileIcon.isEmpty())
        record.insert(QStringLiteral("fileIcon"), PlistValue(fileIcon));
    prepared.archivedRecord = KeyedArchiver::archivedDataWithRootObject(PlistValue(record, false));
    if (prepared.archivedRecord.isEmpty())
        return refuse(prepared, QStringLiteral("the record could not be archived"));
    return prepared;
}

IngestResult KalventoIngest::commitPrepared(const PreparedIngest &prepared, KalventoGroup *currentGroup) const
{
    IngestResult result;
    if (!m_document) {
        result.reason = QStringLiteral("no archive or no local file");
        return result;
    }
    if (prepared.isRefused()) {
        result.reason = prepared.reason;
        return result;
    }
    // filesFileWrapper() is dereferenced further down without a null check, so this call has to
    // come first.
    m_document->checkForFilesWrapper();

    // Read afresh at commit time, so a setting changed during a long import applies to the files
    // committed after it.
    std::shared_ptr<KalventoPreferences> preferences = m_document->preferences();
    if (!preferences)
        preferences = std::make_shared<KalventoPreferences>();

    auto document = std::make_shared<KalventoDocument>();
    document->setParent(currentGroup);
    if (preferences->autoLockDocuments())
        document->setValue(QStringLiteral("isLocked"), true);

    document->setName(prepared.name);
    document->setTitle(prepared.name);
    document->setExtension(prepared.extension);
    if (!prepared.fileKind.isEmpty())
        document->setFileKind(prepared.fileKind);

    if (prepared.fileSize) {
        // The file system's size number, as the platform's size attribute is an integer.
        document->setStoredValue(QStringLiteral("fileSize"), PlistValue(*prepared.fileSize));
        document->setModificationDate(prepared.modificationDate);
        document->setCreationDate(prepared.creationDate);
    } else {
        // All three are set to an empty value explicitly, so that unknown attributes do not look
        // like a size of zero or a real date.
        document->setStoredValue(QStringLiteral("fileSize"), PlistValue());
        document->setStoredValue(QStringLiteral("modificationDate"), PlistValue());
        document->setStoredValue(QStringLiteral("creationDate"), PlistValue());
    }
    document->setFileID(prepared.fileID);

    // Has to follow the block above, because it copies the stored dates. Copying the stored value
    // rather than a QDateTime carries an empty value over as it is.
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

    // Tags were collected under the setting in the IngestContext; they are applied only if it is
    // still on now.
    if (preferences->readFinderTags() && !prepared.finderTags.isEmpty())
        document->setTags(document->tags() + prepared.finderTags);

    // The comment follows once the caller's work on the main thread is done.
    if (!prepared.finderComment.isEmpty()) {
        // The weak pointer keeps the pending call from holding the document alive: if it is gone
        // by then, for example after a failed store below, the comment is dropped.
        const std::weak_ptr<KalventoDocument> later = document;
        dispatchAsyncMain([later, comment = prepared.finderComment] {
            if (const std::shared_ptr<KalventoDocument> target = later.lock())
                target->setComment(comment);
        });
    }

    document->setContentString(prepared.contentString);
    if (prepared.status == PreparedIngest::Status::Ready)
        document->setString(prepared.seal);

    // Records live in their own uniqueID folder, so no name can collide there.
    const QString recordName = recordFileName(prepared.name);
    // "Invoice.pdf" gives a record "Invoice" and a thumbnail "Invoice.png". recordFileName() has
    // already kept four bytes free for the suffix.
    const QString pngName = recordName + QLatin1Char('.') + kPngExtension;
    auto folder = FileWrapper::initDirectoryWithFileWrappers();
    folder->setPreferredFilename(document->uniqueID());
    // Each add returns the name really used. A different one counts as failure, because the paths
    // set below are built from the expected names. The folder joins the package last, and only
    // when both entries were accepted.
    if (folder->addRegularFileWithContents(prepared.archivedRecord, recordName) != recordName ||
        folder->addRegularFileWithContents(prepared.quickLook, pngName) != pngName ||
        m_document->filesFileWrapper()->addFileWrapper(folder) != document->uniqueID()) {
        result.reason = QStringLiteral("the record could not be added to the package");
        return result;
    }

    const QString path =
        Document::filesDirectoryName() + QLatin1Char('/') + document->uniqueID() + QLatin1Char('/') + recordName;
    document->setPath(path);
    document->setIconPath(path + QLatin1Char('.') + kPngExtension);

    // Set only after the record is in the package; the earlier returns leave the document null and
    // the outcome at its default, Refused.
    result.document = document;
    if (prepared.status == PreparedIngest::Status::Ready) {
        result.outcome = IngestResult::Outcome::Stored;
    } else {
        result.outcome = IngestResult::Outcome::StoredWithoutData;
        result.reason = prepared.reason;
    }
    return result;
}
