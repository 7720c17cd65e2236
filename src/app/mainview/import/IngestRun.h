#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class Document;
class ImportQueue;
class KalventoDocument;
class KalventoGroup;

// The ingest work of one import road: files in, stored documents out in input order. The files
// are read, recognised and sealed on worker threads; every change to the archive happens on the
// main thread. The road numbers the documents and puts them into a group itself, in its own
// order of steps. Nothing is reported after cancel() or once the archive has closed.
class IngestRun : public QObject
{
    Q_OBJECT
public:
    explicit IngestRun(Document *document, QObject *parent = nullptr);
    ~IngestRun() override;

    // `paths` are raw local paths; `group` becomes the documents' parent.
    void start(const QList<QByteArray> &paths, KalventoGroup *group);
    void cancel();
    bool isRunning() const;

signals:
    void progress(int done, int total);
    void stored(int index, std::shared_ptr<KalventoDocument> document);
    void failed(int index, const QByteArray &path, const QString &reason);
    void finished();

private:
    ImportQueue *m_queue;
};
