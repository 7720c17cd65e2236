#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class KalventoDocument;

// What a row shows of its stored record: the thumbnail (or the "Error" image) and whether
// the record is missing or does not match its seal.
struct RowImage
{
    QImage thumbnail;
    bool corrupted = true;
};

// Everything a row image depends on, taken from the document on the main thread so that the
// record is found, read and hashed on a worker without touching the model or the disk.
struct RowImageRequest
{
    QString packagePath;
    QString recordPath; // package-relative, as the database has it
    QString imagePath;  // package-relative path of the thumbnail beside it
    QString seal;
    QString integrityText;

    QString key() const;
    // The absolute paths inside the package; empty when a path would lead out of it.
    QString resolvedRecordPath() const;
    QString resolvedImagePath() const;
};

// Row images of the documents lists. A row must not read and hash its record at every
// repaint: the record is tested once when the row is first shown, on a worker thread, and the
// result is kept while the row stays in use (the most recently shown rows), or until the
// document's record fields change, which makes a new request key. Painting never waits: a
// row without its image yet shows none, and rowImageReady() redraws it when it comes.
class DocumentRowImageCache : public QObject
{
    Q_OBJECT
public:
    using Loader = std::function<RowImage(const RowImageRequest &request)>;

    explicit DocumentRowImageCache(QObject *parent = nullptr);
    ~DocumentRowImageCache() override;

    // The request for a document: its record and thumbnail inside its archive's package, its
    // seal and its archive's integrity text. Nothing for a document without an archive.
    static std::optional<RowImageRequest> requestForDocument(const KalventoDocument &document);

    // The row image when it is known; otherwise nothing, and a load starts (once per key).
    const RowImage *rowImage(const KalventoDocument *document);
    // Forgets what is known of the document's record (its seal or paths changed).
    void invalidate(const KalventoDocument *document);
    void clear();

    // Tests and benchmarks: a different reader, and waiting for the loads in flight.
    void setLoader(Loader loader);
    void waitForLoads();
    int completedLoadCount() const { return m_completedLoads; }
    // Rows whose images are kept; older ones are read again when shown again.
    void setCapacity(int rows) { m_images.setMaxCost(rows); }

    // The size row thumbnails are reduced to on the worker.
    static QSize thumbnailSize() { return QSize(96, 96); }

signals:
    void rowImageReady(const KalventoDocument *document);

private:
    struct Pending;
    void startWorker();
    void finished(const QString &key, const RowImage &image);

    QCache<QString, RowImage> m_images;
    QHash<QString, QList<const KalventoDocument *>> m_waiting; // key → rows that asked
    QHash<const KalventoDocument *, QString> m_keys;
    std::shared_ptr<Pending> m_pending;
    QThreadPool m_pool;
    Loader m_loader;
    int m_completedLoads = 0;
};
