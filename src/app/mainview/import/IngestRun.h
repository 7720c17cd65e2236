#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class Document;
class KalventoDocument;
class KalventoGroup;

// The ingest work of one import road: files in, stored documents out in input order. The
// road numbers the documents and puts them into a group itself, in its own order of steps.
// Nothing is reported after cancel() or once the archive has closed.
class IngestRun : public QObject
{
    Q_OBJECT
public:
    explicit IngestRun(Document *document, QObject *parent = nullptr);
    ~IngestRun() override;

    // `paths` are raw local paths; `group` becomes the documents' parent.
    void start(const QList<QByteArray> &paths, KalventoGroup *group);
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void progress(int done, int total);
    void stored(int index, std::shared_ptr<KalventoDocument> document);
    void failed(int index, const QByteArray &path, const QString &reason);
    void finished();

private:
    void ingestNext();

    QPointer<Document> m_document;
    QList<QByteArray> m_paths;
    KalventoGroup *m_group = nullptr;
    int m_next = 0;
    bool m_running = false;
    quint64 m_generation = 0;
};
