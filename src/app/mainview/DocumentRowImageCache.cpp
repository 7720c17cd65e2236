/*
 * Supplies row images without making the caller wait for a load: rowImage() answers from the cache
 * or pushes a request on a stack, workers pop and load it, and finished() stores and announces the
 * result on the cache's own thread. m_keys maps a document to its request key and m_waiting maps a
 * key to the rows that want it; workers touch neither and share only the mutex-guarded Pending. A
 * document's key is computed once and remembered, so changed record fields are noticed only after
 * the key is forgotten, as invalidate() and clear() do.
 */
#include "app/mainview/DocumentRowImageCache.h"

#include "app/mainview/StoredRecordRowImage.h"
#include "store/Document.h"
#include "store/KalventoDocument.h"
#include "store/PackagePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

// Requests waiting for a worker, newest first: rows just scrolled into view are read before
// rows that have already scrolled away, and the oldest are dropped when the list overflows.
struct DocumentRowImageCache::Pending
{
    std::mutex mutex;
    std::vector<std::pair<QString, RowImageRequest>> stack;
    std::vector<QString> dropped;
    int running = 0;
    static constexpr size_t limit = 256;
};

QString RowImageRequest::key() const
{
    // The separator keeps neighbouring fields apart: without it, "ab" followed by "c" and "a"
    // followed by "bc" would give the same key.
    const QChar separator(u'\n');
    return packagePath + separator + recordPath + separator + imagePath + separator + seal + separator + integrityText;
}

QString RowImageRequest::resolvedRecordPath() const
{
    return PackagePath::resolve(packagePath, recordPath).value_or(QString());
}

QString RowImageRequest::resolvedImagePath() const
{
    return PackagePath::resolve(packagePath, imagePath).value_or(QString());
}

DocumentRowImageCache::DocumentRowImageCache(QObject *parent)
    : QObject(parent), m_images(512), m_pending(std::make_shared<Pending>()), m_loader(&StoredRecordRowImage::load)
{
    // Two readers keep the disk busy without starving the interface thread.
    m_pool.setMaxThreadCount(2);
}

DocumentRowImageCache::~DocumentRowImageCache()
{
    {
        // With the stack emptied first, each worker stops after the load it is on. The wait that
        // follows is needed because the worker lambdas use this object.
        std::lock_guard<std::mutex> lock(m_pending->mutex);
        m_pending->stack.clear();
    }
    m_pool.waitForDone();
}

std::optional<RowImageRequest> DocumentRowImageCache::requestForDocument(const KalventoDocument &document)
{
    const Document *owner = document.document();
    if (!owner)
        return std::nullopt;
    RowImageRequest request;
    request.packagePath = owner->fileURL().toLocalFile();
    request.recordPath = document.path();
    request.imagePath = document.iconPath();
    request.seal = document.string();
    request.integrityText = owner->string();
    return request;
}

const RowImage *DocumentRowImageCache::rowImage(const KalventoDocument *document)
{
    if (!document)
        return nullptr;
    auto keyFound = m_keys.constFind(document);
    QString key;
    if (keyFound != m_keys.constEnd()) {
        key = *keyFound;
    } else {
        const std::optional<RowImageRequest> request = requestForDocument(*document);
        if (!request)
            return nullptr;
        key = request->key();
        m_keys.insert(document, key);
        // Documents with equal keys share one load: a later one finds the image kept or the key
        // waiting, and no second request is queued.
        if (!m_images.contains(key) && !m_waiting.contains(key)) {
            m_waiting.insert(key, {});
            std::lock_guard<std::mutex> lock(m_pending->mutex);
            m_pending->stack.emplace_back(key, *request);
            // The 257th request pushes out the one at the front, the oldest. Only its key is noted
            // here; startWorker() then clears it from m_waiting and m_keys.
            if (m_pending->stack.size() > Pending::limit) {
                m_pending->dropped.push_back(m_pending->stack.front().first);
                m_pending->stack.erase(m_pending->stack.begin());
            }
        }
    }
    if (const RowImage *image = m_images.object(key))
        return image;
    auto waiting = m_waiting.find(key);
    if (waiting == m_waiting.end()) {
        // Evicted since: read it again.
        m_keys.remove(document);
        // With the key forgotten, the second call builds a fresh request and either finds its
        // image or registers it as waiting, so the recursion goes one level deep.
        return rowImage(document);
    }
    if (!waiting->contains(document))
        waiting->append(document);
    startWorker();
    return nullptr;
}

void DocumentRowImageCache::startWorker()
{
    std::shared_ptr<Pending> pending = m_pending;
    {
        std::lock_guard<std::mutex> lock(pending->mutex);
        // Requests that fell off the stack are forgotten, so their rows ask again when shown.
        for (const QString &key : pending->dropped) {
            const QList<const KalventoDocument *> rows = m_waiting.take(key);
            for (const KalventoDocument *row : rows)
                m_keys.remove(row);
        }
        pending->dropped.clear();
        // A running worker keeps popping until the stack is empty, so a new one is needed only
        // while fewer than the pool's limit are running.
        if (pending->stack.empty() || pending->running >= m_pool.maxThreadCount())
            return;
        // Counted under the same lock as the test above. A worker likewise lowers the count under
        // the lock in which it saw the empty stack, so a request pushed afterwards cannot be left
        // to a worker that is already ending.
        ++pending->running;
    }
    const Loader loader = m_loader;
    m_pool.start([this, pending, loader] {
        for (;;) {
            std::pair<QString, RowImageRequest> next;
            {
                std::lock_guard<std::mutex> lock(pending->mutex);
                if (pending->stack.empty()) {
                    --pending->running;
                    return;
                }
                next = std::move(pending->stack.back());
                pending->stack.pop_back();
            }
            const RowImage image = loader(next.second);
            // Queued to the cache's own thread; dropped by Qt if the cache is gone by then.
            QMetaObject::invokeMethod(
                this, [this, key = next.first, image] { finished(key, image); }, Qt::QueuedConnection);
        }
    });
}

void DocumentRowImageCache::finished(const QString &key, const RowImage &image)
{
    ++m_completedLoads;
    const QList<const KalventoDocument *> rows = m_waiting.take(key);
    m_images.insert(key, new RowImage(image));
    for (const KalventoDocument *row : rows) {
        // A row whose key was forgotten or replaced during the load gets no signal for the
        // outdated result.
        if (m_keys.value(row) == key)
            emit rowImageReady(row);
    }
}

void DocumentRowImageCache::invalidate(const KalventoDocument *document)
{
    // An unknown document yields an empty key and nothing happens. Another document with the same
    // key loses its image too, and rowImage() reads it again through the eviction branch.
    const QString key = m_keys.take(document);
    if (!key.isEmpty())
        m_images.remove(key);
}

void DocumentRowImageCache::clear()
{
    // m_waiting is kept on purpose: queued and running loads still finish and take their entries
    // out, and a row that asks again meanwhile joins them.
    m_images.clear();
    m_keys.clear();
}

void DocumentRowImageCache::setLoader(Loader loader)
{
    // Loads made with the old reader are finished and delivered before the swap, so that clear()
    // below removes their results as well. An empty loader brings back the default one.
    waitForLoads();
    m_loader = loader ? std::move(loader) : Loader(&StoredRecordRowImage::load);
    clear();
}

void DocumentRowImageCache::waitForLoads()
{
    m_pool.waitForDone();
    // Workers hand over results as queued calls, which waiting for the pool does not deliver.
    // Sending them here makes finished() run before this returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
