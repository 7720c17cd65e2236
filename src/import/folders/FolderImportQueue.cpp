/*
 * Turns a list of paths into documents on a pool thread and adds them to the open archive on the
 * queue's own thread. start() snapshots the settings and launches a worker that ingests the files
 * one after another into a scratch Document. Each result is posted to commit(), which puts the
 * record folder into the real package and emits the signals. Both sides meet in Shared, whose flag
 * and receiver let cancel() stop further commits without waiting for the worker to end.
 */
#include "import/folders/FolderImportQueue.h"

#include "import/KalventoIngest.h"
#include "store/Document.h"
#include "store/FileWrapper.h"
#include "store/KalventoDocument.h"
#include "store/KalventoPreferences.h"

#include <QFile>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QUrl>
#include <atomic>
#include <mutex>
#include <sys/stat.h>

namespace {

// What identifies one version of a file: a file rewritten or appended to while it was read
// differs in one of these.
struct FileVersion
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileVersion of(const QByteArray &path)
    {
        FileVersion version;
        struct stat status
        {};
        // A failed stat() leaves `exists` false and the rest zero, so a file deleted during the
        // ingest differs from its earlier version.
        if (stat(path.constData(), &status) == 0) {
            version.exists = true;
            version.device = status.st_dev;
            version.inode = status.st_ino;
            version.size = status.st_size;
            version.modified = status.st_mtim;
            version.changed = status.st_ctim;
        }
        return version;
    }

    bool operator==(const FileVersion &other) const
    {
        // Times are compared to the nanosecond, since a rewrite of the same size within one second
        // would otherwise look unchanged.
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

} // namespace

// State shared with the worker. The worker reaches the queue only through `receiver`, under
// the mutex, so a queue that goes away is never called.
struct FolderImportQueue::Shared
{
    std::mutex mutex;
    FolderImportQueue *receiver = nullptr;
    std::atomic<bool> cancelled{false};
};

// One ingested file, ready for the main thread.
struct FolderImportQueue::Prepared
{
    QByteArray path;
    // The document and its folder are set only when the file was stored and did not change
    // meanwhile; commit() reports a failure when either is null.
    std::shared_ptr<KalventoDocument> document;
    std::shared_ptr<FileWrapper> recordFolder;
    QString reason;
};

FolderImportQueue::FolderImportQueue(Document *document, const IngestOptions &options, QObject *parent)
    : QObject(parent), m_document(document), m_options(options), m_shared(std::make_shared<Shared>())
{
    m_shared->receiver = this;
    if (document)
        connect(document, &QObject::destroyed, this, [this] {
            m_document = nullptr;
            cancel();
        });
}

FolderImportQueue::~FolderImportQueue()
{
    cancel();
}

void FolderImportQueue::cancel()
{
    // The flag is set before the lock is taken, so a busy worker sees it before its next file.
    // Taking the lock then waits out a post in progress, after which the receiver is null and
    // nothing new is posted. Calls already queued are turned away by commit().
    m_shared->cancelled = true;
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->receiver = nullptr;
}

void FolderImportQueue::start(const QList<QByteArray> &paths, KalventoGroup *)
{
    m_total = int(paths.size());
    m_done = 0;
    if (!m_document || m_shared->cancelled) {
        return;
    }
    if (paths.isEmpty()) {
        // Posted instead of emitted directly, so that finished() comes after start() has returned,
        // as it does for a list with files.
        QMetaObject::invokeMethod(
            this, [this] { emit finished(); }, Qt::QueuedConnection);
        return;
    }

    // A snapshot of what the ingest reads from the archive, taken here on the main thread.
    auto preferences = std::make_shared<KalventoPreferences>();
    if (const std::shared_ptr<KalventoPreferences> own = m_document->preferences()) {
        preferences->setAutoLockDocuments(own->autoLockDocuments());
        preferences->setFolderImportDateUsageKind(own->folderImportDateUsageKind());
        preferences->setReadFinderTags(own->readFinderTags());
    }
    const QString integrityText = m_document->string();
    const IngestOptions options = m_options;
    const std::shared_ptr<Shared> shared = m_shared;
    QThread *mainThread = thread();

    // Captures copies and shared pointers but not `this`, since the queue may be gone while the
    // job still runs.
    QThreadPool::globalInstance()->start([shared, paths, preferences, integrityText, options, mainThread] {
        // The worker's own package: the ingest stores into it, never into the open archive.
        Document scratch;
        scratch.setPreferences(preferences);
        scratch.setString(integrityText);
        const KalventoIngest ingest(&scratch, options);
        for (int index = 0; index < paths.size(); ++index) {
            if (shared->cancelled)
                return;
            auto prepared = std::make_shared<Prepared>();
            prepared->path = paths[index];
            const FileVersion before = FileVersion::of(paths[index]);
            if (!before.exists) {
                prepared->reason = QStringLiteral("the file is gone");
            } else {
                IngestResult result =
                    ingest.kalventoForURL(QUrl::fromLocalFile(QFile::decodeName(paths[index])), nullptr);
                const FileVersion after = FileVersion::of(paths[index]);
                if (result.outcome != IngestResult::Outcome::Stored) {
                    prepared->reason =
                        result.reason.isEmpty() ? QStringLiteral("the file could not be read") : result.reason;
                } else if (!(before == after)) {
                    prepared->reason = QStringLiteral("the file changed while it was read");
                } else {
                    prepared->document = result.document;
                    prepared->recordFolder = scratch.filesFileWrapper()->fileWrapperNamed(result.document->uniqueID());
                }
                // Takes the record out of the scratch package, even for a file that changed, so
                // that records do not pile up there over a long list. `recordFolder` holds its own
                // reference and outlives the removal.
                if (result.document) {
                    if (const auto folder = scratch.filesFileWrapper()->fileWrapperNamed(result.document->uniqueID()))
                        scratch.filesFileWrapper()->removeFileWrapper(folder);
                    // The main thread owns the document from here on.
                    result.document->moveToThread(mainThread);
                }
            }
            // The lock is held until the call is posted: cancel(), and with it the destructor, has
            // to wait, so the receiver cannot vanish between check and post.
            const std::lock_guard<std::mutex> lock(shared->mutex);
            if (!shared->receiver)
                return;
            QMetaObject::invokeMethod(
                shared->receiver, [receiver = shared->receiver, index, prepared] { receiver->commit(index, prepared); },
                Qt::QueuedConnection);
        }
    });
}

void FolderImportQueue::commit(int index, const std::shared_ptr<Prepared> &prepared)
{
    if (m_shared->cancelled || !m_document)
        return;
    bool committed = false;
    if (prepared->document && prepared->recordFolder) {
        m_document->checkForFilesWrapper();
        const QString name = prepared->document->uniqueID();
        // An ID already present in the package is refused before anything is added, so an existing
        // record is not replaced.
        if (!m_document->filesFileWrapper()->fileWrapperNamed(name) &&
            m_document->filesFileWrapper()->addFileWrapper(prepared->recordFolder) == name) {
            committed = true;
        } else {
            prepared->reason = QStringLiteral("the record could not be added to the package");
        }
    }
    // Failures count as well: of three paths with one gone, m_done still reaches 3 and finished()
    // is emitted.
    ++m_done;
    if (committed)
        emit stored(index, prepared->document);
    else
        emit failed(index, prepared->path, prepared->reason);
    // A slot connected to stored() or failed() may have called cancel(), so the flag is read again
    // before each further signal.
    if (m_shared->cancelled)
        return;
    emit progress(m_done, m_total);
    if (!m_shared->cancelled && m_done == m_total)
        emit finished();
}
