#pragma once

#include "import/IngestOptions.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class Document;
class KalventoDocument;
class KalventoGroup;
class KalventoIngest;
class QThreadPool;

// Imports a list of files into one archive: the first step of the ingest (reading, text,
// recognition, thumbnail, seal) runs for several files at once on worker threads, the second
// (the record in the package, the parent link, the comment step) on the main thread, strictly in
// the order of the list. Only a bounded number of files is read ahead, so a long list does not
// fill the memory.
//
// The queue stores records; it adds no document to a group's list, numbers none, logs nothing
// and saves nothing: the import road does that, in its own order, from `stored`.
//
// Closing the archive, cancel() or destroying the queue cancels it: nothing more is committed
// and no signal follows. The destructor waits for the files being read at that moment.
class ImportQueue : public QObject
{
    Q_OBJECT

public:
    ImportQueue(Document *document, const IngestOptions &options, QObject *parent = nullptr);
    ~ImportQueue() override;

    // Imports `paths` (local file paths, their bytes as the file system has them) with `group`
    // as the parent of every new document. One run at a time: a start while running is ignored.
    void start(const QList<QByteArray> &paths, KalventoGroup *group);
    void cancel();

    bool isRunning() const;
    bool isCancelled() const;
    Document *document() const;

    // Files read at once.
    static int maximumThreads();

signals:
    void progress(int done, int total);
    // Committed to the package, in input order; not yet in any group's list nor numbered.
    void stored(int index, std::shared_ptr<KalventoDocument> document);
    // Nothing of the file was stored: it vanished, could not be read, or was refused.
    void failed(int index, const QByteArray &path, const QString &reason);
    void finished();

private:
    struct Run;
    void startMoreReads();
    void commitReady();
    void finish();

    QPointer<Document> m_document;
    std::unique_ptr<KalventoIngest> m_ingest;
    std::unique_ptr<QThreadPool> m_pool;
    std::shared_ptr<Run> m_run;
};
