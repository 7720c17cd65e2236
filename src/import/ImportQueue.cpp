#include "import/ImportQueue.h"

#include "import/KalventoIngest.h"
#include "store/Document.h"
#include "store/DocumentController.h"
#include "store/KalventoDocument.h"
#include "store/KalventoGroup.h"

#include <QThread>
#include <QThreadPool>
#include <QtDebug>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

// One started list. `prepared` is filled by the workers; the rest is touched on the main thread.
struct ImportQueue::Run
{
    QList<QByteArray> paths;
    QPointer<KalventoGroup> group;
    bool hadGroup = false;
    IngestContext context;
    std::atomic<bool> cancel{false};

    std::mutex mutex;
    std::vector<std::optional<PreparedIngest>> prepared;

    int nextToRead = 0;
    int nextToCommit = 0;
    bool committing = false;

    int total() const { return int(paths.size()); }
};

namespace {
// Files read ahead of the next commit, per worker: enough to keep every worker busy while the
// main thread commits, few enough that the bytes waiting in memory stay bounded.
constexpr int kReadAheadPerThread = 2;
} // namespace

ImportQueue::ImportQueue(Document *document, const IngestOptions &options, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_ingest(std::make_unique<KalventoIngest>(document, options))
    , m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(maximumThreads());
    // Closing an archive takes it off the controller: its imports end there.
    connect(DocumentController::sharedDocumentController(), &DocumentController::documentRemoved, this,
            [this](BaseDocument *closed) {
                if (closed && closed == static_cast<BaseDocument *>(m_document.data()))
                    cancel();
            });
    if (document)
        connect(document, &QObject::destroyed, this, &ImportQueue::cancel);
}

ImportQueue::~ImportQueue()
{
    cancel();
    // The workers use the ingest; the files being read at this moment finish first.
    m_pool->waitForDone();
}

int ImportQueue::maximumThreads()
{
    // Recognition holds a page image and an engine per thread; beyond this memory, not the
    // processor, sets the limit.
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

Document *ImportQueue::document() const
{
    return m_document;
}

bool ImportQueue::isRunning() const
{
    return m_run && !m_run->cancel.load();
}

bool ImportQueue::isCancelled() const
{
    return m_run && m_run->cancel.load();
}

void ImportQueue::start(const QList<QByteArray> &paths, KalventoGroup *group)
{
    if (isRunning()) {
        qWarning("ImportQueue: a run is in progress; start ignored");
        return;
    }
    if (!m_document) {
        qWarning("ImportQueue: no archive to import into");
        return;
    }
    auto run = std::make_shared<Run>();
    // A copy of its own: the workers read it at once, and a shared list would detach on them.
    run->paths = QList<QByteArray>(paths.cbegin(), paths.cend());
    run->group = group;
    run->hadGroup = group != nullptr;
    run->context = m_ingest->context();
    run->prepared.resize(size_t(paths.size()));
    m_run = run;
    startMoreReads();
    // Also an empty list finishes at the next turn, never inside start().
    QMetaObject::invokeMethod(this, &ImportQueue::commitReady, Qt::QueuedConnection);
}

void ImportQueue::cancel()
{
    if (!m_run)
        return;
    m_run->cancel.store(true);
    m_pool->clear();
}

void ImportQueue::startMoreReads()
{
    const std::shared_ptr<Run> run = m_run;
    if (!run || run->cancel.load())
        return;
    const int limit = std::min(run->total(), run->nextToCommit + maximumThreads() * kReadAheadPerThread);
    const KalventoIngest *ingest = m_ingest.get();
    for (; run->nextToRead < limit; ++run->nextToRead) {
        const int index = run->nextToRead;
        m_pool->start([this, run, ingest, index] {
            PreparedIngest prepared;
            if (!run->cancel.load())
                prepared = ingest->prepareForPath(run->paths.at(index), run->context, &run->cancel);
            {
                const std::lock_guard lock(run->mutex);
                run->prepared[size_t(index)] = std::move(prepared);
            }
            // The destructor waits for this task, so the queue is still there to receive it.
            QMetaObject::invokeMethod(this, &ImportQueue::commitReady, Qt::QueuedConnection);
        });
    }
}

void ImportQueue::commitReady()
{
    const std::shared_ptr<Run> run = m_run;
    if (!run || run->cancel.load() || run->committing)
        return;
    const QPointer<ImportQueue> self(this);
    const auto goOn = [&] { return self && m_run == run && !run->cancel.load(); };
    run->committing = true;
    while (run->nextToCommit < run->total()) {
        if (!m_document) {
            cancel();
            break;
        }
        const int index = run->nextToCommit;
        std::optional<PreparedIngest> prepared;
        {
            const std::lock_guard lock(run->mutex);
            prepared.swap(run->prepared[size_t(index)]);
        }
        if (!prepared)
            break;
        ++run->nextToCommit;
        const QByteArray &path = run->paths.at(index);
        if (run->hadGroup && !run->group) {
            emit failed(index, path, QStringLiteral("the group was removed"));
        } else if (prepared->status != PreparedIngest::Status::Ready) {
            emit failed(index, path, prepared->reason);
        } else {
            const IngestResult result = m_ingest->commitPrepared(*prepared, run->group);
            prepared.reset();
            if (result.isStored())
                emit stored(index, result.document);
            else
                emit failed(index, path, result.reason);
        }
        if (!goOn())
            return;
        emit progress(run->nextToCommit, run->total());
        if (!goOn())
            return;
        startMoreReads();
    }
    run->committing = false;
    if (run->nextToCommit == run->total() && goOn())
        finish();
}

void ImportQueue::finish()
{
    m_run.reset();
    emit finished();
}
